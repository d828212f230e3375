#pragma once

#include <string>
#include <string_view>

#include "services/db/fb.h"

namespace fe::db::fb {

// The whole content of a blob; no size limit.
std::string leer_blob(Contexto& c, ISC_QUAD id);

// A new blob with the given bytes, for binding to a statement of the same transaction.
ISC_QUAD crear_blob(Contexto& c, std::string_view bytes);

}  // namespace fe::db::fb
