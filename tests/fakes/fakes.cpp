// The fakes are mostly header-only; this unit keeps the library non-empty.
