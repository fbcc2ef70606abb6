/*
 * Compares the last byte as unsigned, so bytes from 128 up get a period too.
 */
#include "launch/ErrorBoxText.h"

std::string ErrorBoxText(const std::string& message) {
    constexpr unsigned char period = '.';
    if (!message.empty() && static_cast<unsigned char>(message.back()) > period) {
        return message + '.';
    }
    return message;
}
