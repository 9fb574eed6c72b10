// Decoding and shrinking thumbnails on demand.
#include "render/Pictures.h"

const CImage* CPictureCache::Get(const CThumbnail& thumb, CSize size)
{
    const std::string key
        = std::to_string(thumb.Serial()) + ' ' + std::to_string(size.cx) + 'x' + std::to_string(size.cy);
    if (CImage* found = m_pictures.Find(key))
        return found;
    CImage picture
        = size.cx > 0 && size.cy > 0 ? ScaleImage(thumb.Decode(size), size.cx, size.cy) : thumb.Decode();
    if (picture.IsNull())
        return nullptr;
    const size_t bytes = size_t(picture.GetPitch()) * size_t(picture.GetHeight());
    return &m_pictures.Insert(key, std::move(picture), bytes);
}
