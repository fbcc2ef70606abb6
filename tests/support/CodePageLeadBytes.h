#pragma once

// The lead bytes of two code pages with characters of two bytes, as Windows' tables give them:
// Japanese Shift-JIS (932) and Chinese GBK (936).

inline bool IsLeadByteOf932(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

inline bool IsLeadByteOf936(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
