// Pictures of the screens as PNG files, through the Windows Imaging Component,
// which every Windows has: the Windows build needs no PNG library of its own.
#include <wincodec.h>
#include <windows.h>

#include <vector>

#include "platform/os/com.hpp"
#include "platform/os/wide_text.hpp"
#include "platform/pc/png_file.hpp"

namespace sapperon {

namespace {

using windows::Com;
using windows::ComScope;

// Builds the WIC chain in the order it requires: factory, stream on the file, PNG encoder, frame,
// then pixels. The first step that fails returns false, and a file already created is left for
// write_png to delete.
bool encode(const std::wstring& path, const IndexedImage& image) {
    Com<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.put())))) {
        return false;
    }
    Com<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE))) {
        return false;
    }
    Com<IWICBitmapEncoder> encoder;
    if (FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put())) ||
        FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache))) {
        return false;
    }
    Com<IWICBitmapFrameEncode> frame;
    if (FAILED(encoder->CreateNewFrame(frame.put(), nullptr)) || FAILED(frame->Initialize(nullptr)) ||
        FAILED(frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height)))) {
        return false;
    }
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // SetPixelFormat may put another format into its argument and still succeed; the rows below
    // are laid out only for 24-bit BGR, so a substitute counts as failure.
    if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR) return false;

    // Rows are packed without padding (640 pixels take 1920 bytes), which lets pixel i start at
    // byte i * 3 across row ends.
    const UINT stride = static_cast<UINT>(image.width) * 3;
    std::vector<BYTE> rows(static_cast<std::size_t>(stride) * static_cast<std::size_t>(image.height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t rgb = vga_palette[image.pixels[i] & 15];
        // Blue comes first in this format and is the low byte of rgb: 0x112233 is stored as 33,
        // 22, 11.
        rows[i * 3 + 0] = static_cast<BYTE>(rgb);
        rows[i * 3 + 1] = static_cast<BYTE>(rgb >> 8);
        rows[i * 3 + 2] = static_cast<BYTE>(rgb >> 16);
    }
    // The frame has to be committed before the encoder, and the PNG is complete only once both
    // succeed.
    return SUCCEEDED(frame->WritePixels(static_cast<UINT>(image.height), stride, static_cast<UINT>(rows.size()),
                                        rows.data())) &&
           SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

}  // namespace

bool write_png(const std::string& path, const IndexedImage& image) {
    const ComScope com;
    const std::wstring wide = windows::to_wide(path);
    if (encode(wide, image)) return true;
    // By now encode has returned and its stream object is destroyed, so the stream no longer
    // stands in the way of deletion.
    DeleteFileW(wide.c_str());  // whatever part of it was written
    return false;
}

}  // namespace sapperon
