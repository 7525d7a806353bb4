// Explicit instantiations of the Crypto++ templates our parts use; the library's own dll.cpp would
// instantiate them too, but it pulls in every public key scheme.
#define CRYPTOPP_MANUALLY_INSTANTIATE_TEMPLATES
#include "aes.h"
#include "algparam.h"
#include "filters.h"
#include "hex.h"
#include "modarith.h"
#include "modes.h"
