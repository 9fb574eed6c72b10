// Excel's workbooks: the parts found through the package's relationships, each streamed from the
// zip through expat, so a large sheet is never held whole.
#include "assets/Workbook.h"

#include "os/Messages.h"

#include <algorithm>
#include <cstring>
#include <expat.h>
#include <map>
#include <memory>
#include <zip.h>

namespace {

// No list's part comes near this once unpacked; a part that claims more is not read on.
constexpr size_t LargestPart = 128ull * 1024 * 1024;
// Excel's own last column, XFD.
constexpr int Columns = 16384;

// An element's or attribute's name without its namespace prefix: writers differ in the prefixes
// they give (x:row, r:id).
const char* LocalName(const char* name)
{
    // The result points into `name` itself, so it lasts no longer than that string. A name without
    // a colon comes back whole.
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool Named(const char* name, const char* local) { return std::strcmp(LocalName(name), local) == 0; }

// What a part's reader does with its elements.
class PartReader {
public:
    // ReadPart drives a reader from expat's callbacks, in the order the part holds its elements. A
    // reader therefore keeps in its own fields where in the part it stands.
    virtual ~PartReader() = default;
    // `attributes` is expat's flat array: name, value, name, value, then a null. The strings
    // belong to the parser and must be copied to outlive the call.
    virtual void Start(const char* name, const char** attributes) = 0;
    virtual void End(const char* name) = 0;
    // Expat may hand over one element's text in several pieces, and `text` does not end in a zero.
    // Readers append by `length` rather than assign.
    virtual void Text(const char* text, int length) = 0;
    // False to stop reading the part: the rest is not wanted.
    virtual bool Going() const { return true; }
};

struct ZipDeleter {
    // Discarding closes the archive without writing anything back, and lets go of the source it
    // was opened from.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct ParserFreer {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
using Archive = std::unique_ptr<zip_t, ZipDeleter>;

// Lets the caller tell a part that is absent from one that fails to be read, which ReadPart
// reports alike as false.
bool HasPart(zip_t* archive, const CString& name)
{
    return zip_name_locate(archive, name.c_str(), ZIP_FL_NOCASE) >= 0;
}

// Streams the part `name` through `reader`.
bool ReadPart(zip_t* archive, const CString& name, PartReader& reader, CString& error)
{
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) {
        error = Tr("its part {0} is missing", { name });
        return false;
    }
    // The entry belongs to the archive, so it is closed when this function ends, while the caller
    // still holds the archive open.
    const std::unique_ptr<zip_file_t, ZipFileCloser> file(
        zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
    if (!file) {
        error = Tr("its part {0} cannot be opened: {1}", { name, zip_strerror(archive) });
        return false;
    }
    // With no encoding given, expat goes by the part's own XML declaration. Whatever that is, the
    // handlers receive UTF-8.
    const std::unique_ptr<XML_ParserStruct, ParserFreer> parser(XML_ParserCreate(nullptr));
    // Expat takes plain function pointers, so the lambdas below can capture nothing and reach the
    // reader through this. It lives on the stack, which is enough because all parsing happens
    // before the return.
    struct Context {
        PartReader& reader;
        XML_Parser parser;
        bool doctype = false;
    } context { reader, parser.get() };
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(
        parser.get(),
        [](void* user, const XML_Char* element, const XML_Char** attributes) {
            static_cast<Context*>(user)->reader.Start(element, attributes);
        },
        [](void* user, const XML_Char* element) { static_cast<Context*>(user)->reader.End(element); });
    XML_SetCharacterDataHandler(parser.get(), [](void* user, const XML_Char* text, int length) {
        static_cast<Context*>(user)->reader.Text(text, length);
    });
    // No workbook's part declares a document type; one that does could define entities that
    // expand a small file into a great deal of text.
    XML_SetStartDoctypeDeclHandler(
        parser.get(), [](void* user, const XML_Char*, const XML_Char*, const XML_Char*, int) {
            Context* inPart = static_cast<Context*>(user);
            // Stopping makes XML_Parse return an error like any malformed text would. The flag is
            // what lets the loop below give the true reason.
            inPart->doctype = true;
            XML_StopParser(inPart->parser, XML_FALSE);
        });

    char buffer[64 * 1024];
    size_t total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            error = Tr("its part {0} is damaged: {1}", { name, zip_file_strerror(file.get()) });
            return false;
        }
        // Counts the bytes really unpacked, not the size the zip states. The check comes before
        // the parse, so nothing beyond the limit reaches expat.
        total += static_cast<size_t>(got);
        if (total > LargestPart) {
            error = Tr("its part {0} is too large for a list", { name });
            return false;
        }
        // The read that yields 0 bytes is passed on as the final piece. Without it expat would not
        // notice a part that breaks off with elements still open.
        if (XML_Parse(parser.get(), buffer, static_cast<int>(got), got == 0) == XML_STATUS_ERROR) {
            if (context.doctype) {
                error = Tr("its part {0} declares a document type, as no workbook does", { name });
                return false;
            }
            error = Tr("its part {0} is not well-formed at line {1}: {2}",
                { name, std::to_string(XML_GetCurrentLineNumber(parser.get())),
                    XML_ErrorString(XML_GetErrorCode(parser.get())) });
            return false;
        }
        // The reader is asked once per buffer, so after it says stop it still gets the elements
        // left in that buffer and must ignore them. Stopping early counts as success: damage
        // further on goes unnoticed.
        if (got == 0 || !reader.Going())
            return true;
    }
}

// Gives the first attribute with that local name whatever its prefix, or null when there is none.
const char* Attribute(const char** attributes, const char* local)
{
    for (; attributes[0]; attributes += 2)
        if (Named(attributes[0], local))
            return attributes[1];
    return nullptr;
}

// A relationship's target as a part's name: relative to the folder of the part whose
// relationships they are, or from the package's root when it starts with "/".
CString ResolvePart(const CString& folder, const CString& target)
{
    // With folder "xl/", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", while
    // "/xl/a.xml" loses its slash and ignores the folder, since names in the zip have no leading
    // slash.
    const CString joined = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<CString> steps;
    for (size_t pos = 0; pos <= joined.size();) {
        const size_t slash = std::min(joined.find('/', pos), joined.size());
        const CString step = joined.substr(pos, slash - pos);
        // "xl/../docProps/a.xml" gives "docProps/a.xml": the ".." takes back "xl". At the root
        // there is nothing to take back and the step is dropped.
        if (step == "..") {
            if (!steps.empty())
                steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        pos = slash + 1;
    }
    CString name;
    for (const CString& step : steps)
        name += (name.empty() ? "" : "/") + step;
    return name;
}

// Keeps the trailing slash: "xl/workbook.xml" gives "xl/". Without a slash, rfind's npos plus 1
// wraps to 0 and the folder is empty.
CString FolderOf(const CString& part) { return part.substr(0, part.rfind('/') + 1); }

// A part's relationships: each one's ID, kind (the last word of its type) and target part.
class Relationships : public PartReader {
public:
    explicit Relationships(CString folder)
        : m_folder(std::move(folder))
    {
    }
    void Start(const char* name, const char** attributes) override
    {
        if (!Named(name, "Relationship"))
            return;
        const char* id = Attribute(attributes, "Id");
        const char* type = Attribute(attributes, "Type");
        const char* target = Attribute(attributes, "Target");
        const char* mode = Attribute(attributes, "TargetMode");
        // An external target lies outside the package, so it names no part that could be read.
        if (!id || !type || !target || (mode && std::strcmp(mode, "External") == 0))
            return;
        const CString kind(type);
        // A repeated ID overwrites the earlier target here, while `byKind` keeps an entry for
        // both.
        targets[id] = ResolvePart(m_folder, target);
        byKind.emplace(kind.substr(kind.rfind('/') + 1), targets[id]);
    }
    void End(const char*) override { }
    void Text(const char*, int) override { }

    std::map<CString, CString> targets; // by ID
    std::multimap<CString, CString> byKind;

private:
    CString m_folder;
};

// The relationships of `part` ("" for the package's own).
bool ReadRelationships(zip_t* archive, const CString& part, Relationships& into, CString& error)
{
    const CString folder = FolderOf(part);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and "" gives "_rels/.rels".
    const CString name = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    return ReadPart(archive, name, into, error);
}

// The workbook's first sheet: the ID of its relationship.
class SheetList : public PartReader {
public:
    void Start(const char* name, const char** attributes) override
    {
        // Once a sheet is found the later ones in the same buffer are passed over, as reading
        // stops only at the buffer's end.
        if (!firstSheet.empty() || !Named(name, "sheet"))
            return;
        // The prefix is required here, unlike in Attribute: the relationship's ID is the one in a
        // namespace, and a plain `id` must not be taken for it.
        for (; attributes[0]; attributes += 2)
            if (std::strchr(attributes[0], ':') && Named(attributes[0], "id"))
                firstSheet = attributes[1];
    }
    void End(const char*) override { }
    void Text(const char*, int) override { }
    bool Going() const override { return firstSheet.empty(); }

    CString firstSheet;
};

// The text of a string item: its runs' texts, without the phonetic guides East Asian editions
// add above a name (rPh), which are not part of it.
class StringText {
public:
    // Text counts only inside a `t` that is outside any `rPh`. Expat rejects unbalanced elements,
    // so the count returns to 0 after each guide and one object can serve string after string.
    void Start(const char* name)
    {
        if (Named(name, "rPh"))
            ++m_phonetic;
        else if (Named(name, "t") && m_phonetic == 0)
            m_inText = true;
    }
    void End(const char* name)
    {
        if (Named(name, "rPh"))
            --m_phonetic;
        else if (Named(name, "t"))
            m_inText = false;
    }
    void Text(CString& into, const char* text, int length) const
    {
        if (m_inText)
            into.append(text, static_cast<size_t>(length));
    }

private:
    int m_phonetic = 0;
    bool m_inText = false;
};

// The workbook's table of strings, held whole because cells refer to it by position in any order.
// The runs of one item are joined into one string.
class SharedStrings : public PartReader {
public:
    void Start(const char* name, const char**) override
    {
        if (Named(name, "si")) {
            m_inItem = true;
            // Added at the item's start, so that an item without text still takes its place.
            // Otherwise every later index would point one string too far.
            strings.emplace_back();
        } else if (m_inItem) {
            m_text.Start(name);
        }
    }
    void End(const char* name) override
    {
        if (Named(name, "si"))
            m_inItem = false;
        else if (m_inItem)
            m_text.End(name);
    }
    void Text(const char* text, int length) override
    {
        if (m_inItem)
            m_text.Text(strings.back(), text, length);
    }

    std::vector<CString> strings;

private:
    bool m_inItem = false;
    StringText m_text;
};

// "B12" -> 1; -1 when the reference names no column, or one past Excel's last.
int ColumnOf(const char* reference)
{
    int column = 0;
    const char* c = reference;
    for (; *c >= 'A' && *c <= 'Z'; ++c) {
        // Letters are digits from 1 to 26, so "AA" is 1 * 26 + 1 = 27, returned as 26. "XFD"
        // reaches 16384 and returns 16383; "XFE" is refused. Checking at each letter also keeps a
        // long reference from overflowing.
        column = column * 26 + (*c - 'A' + 1);
        if (column > Columns)
            return -1;
    }
    return c == reference ? -1 : column - 1;
}

// The text must be digits to its end: "12" gives 12, while "", "-3" and "12a" give `otherwise`.
int NumberIn(const char* text, int otherwise)
{
    long value = 0;
    const char* c = text;
    for (; *c >= '0' && *c <= '9' && value <= 1 << 30; ++c)
        value = value * 10 + (*c - '0');
    return c == text || *c != '\0' || value > 1 << 30 ? otherwise : static_cast<int>(value);
}

// Builds one row at a time and hands it to `take` at the row's end, so memory holds the current
// row and the shared strings. Both constructor arguments are kept by reference and must outlive
// the reading.
class Sheet : public PartReader {
public:
    Sheet(const std::vector<CString>& shared, const std::function<bool(SheetRow&&)>& take)
        : m_shared(shared)
        , m_take(take)
    {
    }
    void Start(const char* name, const char** attributes) override
    {
        const char* local = LocalName(name);
        if (std::strcmp(local, "row") == 0) {
            const char* number = Attribute(attributes, "r");
            // A row without a number follows the one before: after row 5 comes 6, and the first is
            // 1. End clears just the cells, so the last number is still there to count from.
            m_row = { number ? NumberIn(number, m_row.number + 1) : m_row.number + 1, {} };
            m_column = -1;
            m_inRow = true;
        } else if (m_inRow && std::strcmp(local, "c") == 0) {
            const char* reference = Attribute(attributes, "r");
            // A reference past the last column leaves the cell out.
            const int column = reference ? ColumnOf(reference) : m_column + 1;
            // An unusable reference sets the column past the last, and End drops the cell. Cells
            // after it without a reference count on from there and are dropped too, until one
            // states its column again.
            m_column = column >= 0 ? column : Columns;
            const char* type = Attribute(attributes, "t");
            m_type = type ? type : "n";
            // A cell may hold no value at all; without clearing, it would show the text of the
            // cell before.
            m_value.clear();
            m_inline.clear();
            m_inCell = true;
        } else if (m_inCell && std::strcmp(local, "v") == 0) {
            m_inValue = true;
        } else if (m_inCell && std::strcmp(local, "is") == 0) {
            m_inInline = true;
        } else if (m_inInline) {
            m_text.Start(name);
        }
    }
    void End(const char* name) override
    {
        const char* local = LocalName(name);
        if (std::strcmp(local, "row") == 0 && m_inRow) {
            m_inRow = false;
            // Once `take` has returned false it is not called again, though the rest of the buffer
            // still brings rows.
            if (!m_row.cells.empty() && m_going)
                m_going = m_take(std::move(m_row));
            // After the move the vector's contents are unspecified, so it is emptied explicitly.
            m_row.cells.clear();
        } else if (std::strcmp(local, "c") == 0 && m_inCell) {
            m_inCell = false;
            CString text = CellValue();
            // Each column once, left to right, as workbooks store them.
            if (!text.empty() && m_column < Columns
                && (m_row.cells.empty() || m_column > m_row.cells.back().column))
                m_row.cells.push_back({ m_column, std::move(text) });
        } else if (std::strcmp(local, "v") == 0) {
            m_inValue = false;
        } else if (std::strcmp(local, "is") == 0) {
            m_inInline = false;
        } else if (m_inInline) {
            m_text.End(name);
        }
    }
    void Text(const char* text, int length) override
    {
        // Text elsewhere in a cell, such as a formula's own, falls through both tests and is
        // ignored.
        if (m_inValue)
            m_value.append(text, static_cast<size_t>(length));
        else if (m_inInline)
            m_text.Text(m_inline, text, length);
    }
    bool Going() const override { return m_going; }

private:
    CString CellValue() const
    {
        if (m_type == "s") {
            // The value is a position in the shared strings, from 0: "3" is the fourth. A
            // malformed or out-of-range one gives empty text, which leaves the cell out.
            const int index = NumberIn(m_value.c_str(), -1);
            return index >= 0 && static_cast<size_t>(index) < m_shared.size()
                ? m_shared[static_cast<size_t>(index)]
                : CString();
        }
        if (m_type == "inlineStr")
            return m_inline;
        return m_value; // a number, a formula's last value, a truth value, an error such as #N/A
    }

    const std::vector<CString>& m_shared;
    const std::function<bool(SheetRow&&)>& m_take;
    SheetRow m_row;
    int m_column = -1;
    CString m_type, m_value, m_inline;
    bool m_inRow = false, m_inCell = false, m_inValue = false, m_inInline = false;
    bool m_going = true;
    StringText m_text;
};

CString FirstOfKind(const Relationships& relationships, const CString& kind)
{
    const auto it = relationships.byKind.find(kind);
    return it == relationships.byKind.end() ? CString() : it->second;
}

} // namespace

bool ReadFirstSheet(const std::string& bytes, const std::function<bool(SheetRow&&)>& take, CString& error)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 means libzip neither copies nor frees the buffer, so `bytes` must stay unchanged while
    // the archive is open.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    Archive archive(source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr);
    if (!archive) {
        error = Tr("it is not an Excel workbook: {0}", { zip_error_strerror(&zipError) });
        // The archive takes over the source only when it opens; after a failure it is still ours
        // to free.
        if (source)
            zip_source_free(source);
        zip_error_fini(&zipError);
        return false;
    }
    zip_error_fini(&zipError);

    // The package names its workbook; Excel and LibreOffice both keep it at xl/workbook.xml.
    Relationships package("");
    // Stands unless the package names another. A failure to read its relationships is not fatal,
    // so `error` may hold text even when this function returns true.
    CString workbook = "xl/workbook.xml";
    if (HasPart(archive.get(), "_rels/.rels") && ReadRelationships(archive.get(), "", package, error)
        && !FirstOfKind(package, "officeDocument").empty())
        workbook = FirstOfKind(package, "officeDocument");
    SheetList sheets;
    Relationships parts(FolderOf(workbook));
    if (!ReadPart(archive.get(), workbook, sheets, error)
        || !ReadRelationships(archive.get(), workbook, parts, error))
        return false;
    const auto sheet = parts.targets.find(sheets.firstSheet);
    if (sheets.firstSheet.empty() || sheet == parts.targets.end()) {
        error = Tr("it has no sheet");
        return false;
    }
    SharedStrings shared;
    const CString sharedPart = FirstOfKind(parts, "sharedStrings");
    // Read before the sheet, whose cells need the strings at once. A workbook without this part is
    // accepted, as its cells may all be numbers or inline text.
    if (!sharedPart.empty() && !ReadPart(archive.get(), sharedPart, shared, error))
        return false;
    Sheet reader(shared.strings, take);
    return ReadPart(archive.get(), sheet->second, reader, error);
}

CString CellText(const SheetRow& row, int column)
{
    // Sheet keeps a column at most once per row, so the first match is the sole one.
    for (const SheetCell& cell : row.cells)
        if (cell.column == column)
            return cell.text;
    return {};
}
