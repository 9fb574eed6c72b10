// Any bytes as a participant's photo: the decode-by-content dispatch, the JPEG header and EXIF
// readers, the PNG reader, at the loader's scale. A file that drives the process past the fuzzer's
// memory limit is a bomb that got through.
#include "engine/DrawState.h"
#include "gfx/JpegDecoder.h"
#include "gfx/PhotoDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    CString why;
    DecodePhoto(
        bytes, [](int w, int h) { return FitIntoCell(w, h, 380, 285); }, DecodePath::Fast, &why);
    ReadExifOrientation(data, size);
    return 0;
}
