// Decoding and shrinking thumbnails on demand, and drawing name cards.
#include "render/Pictures.h"

const CImage* CPictureCache::Get(const CThumbnail& thumb, CSize size)
{
    const std::string key
        = std::to_string(thumb.Serial()) + ' ' + std::to_string(size.cx) + 'x' + std::to_string(size.cy);
    if (CImage* found = m_pictures.Find(key))
        return found;
    return Keep(
        key, size.cx > 0 && size.cy > 0 ? ScaleImage(thumb.Decode(size), size.cx, size.cy) : thumb.Decode());
}

const CImage* CPictureCache::GetCard(
    const CThumbnail& thumb, CSize size, const CString& name, const CNameCards& cards)
{
    const CSize shown = size.cx > 0 && size.cy > 0 ? size : CSize { thumb.GetWidth(), thumb.GetHeight() };
    // The name is part of the key: a list read again may tell a namesake apart on the same card.
    const std::string key = std::to_string(thumb.Serial()) + ' ' + std::to_string(shown.cx) + 'x'
        + std::to_string(shown.cy) + ' ' + name;
    if (CImage* found = m_pictures.Find(key))
        return found;
    return Keep(key, cards.Make(name, shown));
}

const CImage* CPictureCache::Keep(const std::string& key, CImage picture)
{
    if (picture.IsNull())
        return nullptr;
    const size_t bytes = size_t(picture.GetPitch()) * size_t(picture.GetHeight());
    return &m_pictures.Insert(key, std::move(picture), bytes);
}
