#pragma once

// Core Foundation's type identity, by which a boolean that WebKit hands over is told from a
// number: both arrive as NSNumber, and only the boolean is a CFBoolean.

// https://developer.apple.com/documentation/corefoundation/cftyperef
typedef const void* CFTypeRef;
// https://developer.apple.com/documentation/corefoundation/cftypeid
typedef unsigned long CFTypeID;

extern "C" {
// https://developer.apple.com/documentation/corefoundation/cfgettypeid(_:)
CFTypeID CFGetTypeID(CFTypeRef cf);
// https://developer.apple.com/documentation/corefoundation/cfbooleangettypeid()
CFTypeID CFBooleanGetTypeID(void);
}
