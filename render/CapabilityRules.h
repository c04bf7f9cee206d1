#pragma once
// What the GL offers, as its own strings say, and how it takes depth: read
// without a GL.

// True when a GL of this version string ("major.minor..." as glGetString
// gives it) or with this space-separated extension list clamps depth instead
// of cutting at the near and far planes: from 3.2 on, or by either
// extension. Null strings offer nothing.
bool OffersDepthClamp(const char* version, const char* extensions);

// The far end of a depth range whose fragments clamped to it stay one step of
// a depth buffer of `bits` bits short of 1, the value the buffer is cleared to,
// as the GL takes it (in single precision, rounded to the nearest step), so
// that the strict depth test lets them in. 1 for a window without depth bits.
double FarEndShortOfClear(int bits);
