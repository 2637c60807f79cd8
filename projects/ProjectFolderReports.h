#pragma once
// The project report's printing and export as the project-folder window asks
// for them. The report builder implements it; until one is plugged in, the
// window tells the user that reports come with the report templates.
#include <string>

namespace varnel {

class ProjectFolderReports {
public:
    virtual ~ProjectFolderReports() = default;
    // Prints the report of a project (with its product data sheets when
    // `printSpecs`); reports its own failures.
    virtual void Print(const std::string& project, bool printSpecs) = 0;
    // Asks where to and exports the report of a project as a workbook.
    virtual void Export(const std::string& project) = 0;
};

// What the window says while no report builder is plugged in.
inline constexpr const char* kReportsComeLater = "Reports come with the report templates.";

}  // namespace varnel
