// Until the database layer's sources are in: a weak default constructor, so
// that the shared state links. The layer's own definition replaces it.
#include "platform/db/Database.h"

namespace varnel::db {
__attribute__((weak)) Database::Database() = default;
}  // namespace varnel::db
