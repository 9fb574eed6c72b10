// Zips written in memory, as the tests and the fuzzers give the workbook reader its input.
#pragma once

#include <string>
#include <utility>
#include <vector>
#include <zip.h>

using ZipParts = std::vector<std::pair<const char*, std::string>>;

// A zip in memory holding `parts`, written by libzip as a spreadsheet program would.
inline std::string Zip(const ZipParts& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(memory);
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    for (const auto& [name, text] : parts)
        zip_file_add(
            archive, name, zip_source_buffer(archive, text.data(), text.size(), 0), ZIP_FL_ENC_UTF_8);
    zip_close(archive);
    std::string bytes;
    zip_source_open(memory);
    char buffer[4096];
    for (zip_int64_t got; (got = zip_source_read(memory, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<size_t>(got));
    zip_source_close(memory);
    zip_source_free(memory);
    zip_error_fini(&error);
    return bytes;
}
