#include "app/ProjectFolderSchema.h"

#include <string>

#include "app/KnownSchema.h"

namespace varnel {

int ProjectFolderVersion(const db::Database& file) {
    return static_cast<int>(file.openSnapshot("PRAGMA user_version")[0].toInt());
}

void UpgradeProjectFolder(const db::Database& file) {
    db::Transaction t(file);
    const int from = ProjectFolderVersion(file);
    if (from >= kProjectFolderVersion) return;
    for (const ProjectFolderStep& step : kProjectFolderSteps)
        if (step.version > from && *step.sql) file.execute(step.sql);
    file.execute("DELETE FROM StoredQueries");
    const KnownQueries own = KnownProjectFolderQueries();
    for (std::size_t i = 0; i < own.count; ++i)
        file.execute("INSERT INTO StoredQueries (Name, Params, Sql) VALUES (?1, ?2, ?3)",
                     {own.queries[i].name, own.queries[i].params, own.queries[i].sql});
    file.execute("PRAGMA user_version = " + std::to_string(kProjectFolderVersion));
    t.commit();
}

}  // namespace varnel
