#include "window/JpegPicture.h"

#include <QSysInfo>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

namespace {
// libjpeg ends a failed decoding through its error manager, which would end the program; this
// one jumps back to the decoder instead, and keeps warnings off the terminal.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf failed;
};

[[noreturn]] void Fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->failed, 1);
}

void Silent(j_common_ptr) {}

// Reads the scan lines straight into the image's rows; false when libjpeg failed on the way.
bool Decode(jpeg_decompress_struct& info, ErrorManager& errors, const QByteArray& data,
            QImage& image) {
    if (setjmp(errors.failed))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // RGB32 is 0xffRRGGBB in the machine's byte order.
    info.out_color_space =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB32);
    if (image.isNull())
        return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}
} // namespace

QImage DecodeJpeg(const QByteArray& data) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = Fail;
    errors.manager.output_message = Silent;
    QImage image;
    const bool decoded = Decode(info, errors, data, image);
    jpeg_destroy_decompress(&info);
    return decoded ? image : QImage();
}
