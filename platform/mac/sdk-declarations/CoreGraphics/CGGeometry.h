/*
 * Defines the geometry values passed to and from the system frameworks. Field order and the double
 * type fix the binary layout, so neither may change.
 */
#pragma once

// https://developer.apple.com/documentation/corefoundation/cgfloat (64-bit: double)
typedef double CGFloat;

// https://developer.apple.com/documentation/corefoundation/cgpoint
struct CGPoint {
    CGFloat x;
    CGFloat y;
};
typedef struct CGPoint CGPoint;

// https://developer.apple.com/documentation/corefoundation/cgsize
struct CGSize {
    CGFloat width;
    CGFloat height;
};
typedef struct CGSize CGSize;

// https://developer.apple.com/documentation/corefoundation/cgrect
struct CGRect {
    CGPoint origin;
    CGSize size;
};
typedef struct CGRect CGRect;
