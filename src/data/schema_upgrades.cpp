#include "data/schema_upgrades.h"

#include "data/schema.h"
#include "data/sql_connection.h"

namespace SchemaUpgrades {

void upgrade(SqlConnection& /*db*/, int oldVersion)
{
    // Older stores are refused untouched until their upgrade steps exist.
    throw SqlError(QStringLiteral("the store is at version %1; this release opens only version %2")
                       .arg(oldVersion)
                       .arg(Schema::kVersion)
                       .toStdString(),
                   0);
}

} // namespace SchemaUpgrades
