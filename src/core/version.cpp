// The version marker that FileVersionText finds in our program files. It lives in the same
// object file as programVersion(), so every program that shows its version carries it.

extern "C" {
__attribute__((used)) const char kbFileVersionMarker[] = "KBFILEVERSION=" KB_VERSION;
}

#include "calendar.h"

namespace kb {

QString programVersion() {
    return QString::fromLatin1(kbFileVersionMarker + sizeof("KBFILEVERSION=") - 1);
}

} // namespace kb
