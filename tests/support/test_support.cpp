// The support is mostly header-only; this unit keeps the library non-empty.
