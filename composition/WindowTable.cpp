#include "composition/WindowTable.h"

#include <stdexcept>
#include <string>

#include "adapters/archive/LibArchiveExtractor.h"
#include "adapters/ftp/CurlFtpClient.h"
#include "adapters/qt/QtPrinter.h"
#include "adapters/qt/QtToolWindowHost.h"
#include "app/App.h"
#include "projects/PickListReport.h"
#include "projects/ProjectReport.h"
#include "projects/frmAddToProjectFolder.h"
#include "projects/frmCustText.h"
#include "projects/frmPickList.h"
#include "projects/frmProjectFolder.h"
#include "selector/frmProductSelect.h"
#include "update/MailTransport.h"
#include "update/PricingUpdate.h"
#include "update/frmFTPTransfer.h"
#include "update/frmRegistration.h"
#include "update/frmSendEMail.h"
#include "views/addtoproject/AddToProjectView.h"
#include "views/picklist/PickListView.h"
#include "views/productselect/ProductSelectView.h"
#include "views/projectfolder/CustTextView.h"
#include "views/projectfolder/ProjectFolderView.h"
#include "views/registration/RegistrationView.h"
#include "views/registration/SendEMailView.h"
#include "views/transfer/FtpTransferView.h"

namespace varnel {

namespace {

using Placement = QtToolWindowHost::Placement;

// The project folder over its placeholder page, and its address block, a
// dialog window of its own that only the project folder opens.
void AddProjectFolder(WindowContext& c) {
    auto& custText = c.Make<frmCustText>(c.app, c.host);
    auto& folder = c.Make<frmProjectFolder>(c.app, c.host, custText);
    c.host.Register(
        "frmCustText", [&custText](QWidget* parent) { return new QtCustTextView(custText, parent); },
        Placement::OwnWindow);
    c.host.Register("frmProjectFolder", [&folder](QWidget* parent) { return new QtProjectFolderView(folder, parent); });
    c.made.projectFolder = &folder;
    folder.SetReports(&c.Make<ProjectReports>(c.app, c.reports()));
}

// The pick list of Parts & Service: one window for the run, over the browser
// or modal from the toolbar.
void AddPickList(WindowContext& c) {
    frmPickList& list = c.Make<frmPickList>(c.app, c.host);
    c.host.Register("frmPickList", [&list](QWidget* parent) { return new QtPickListView(list, parent); });
    c.made.pickList = &list;
    list.SetReports(&c.Make<PickListReportsOn>(c.app, c.reports()));
}

// The price update: its transfer window and its job over FTP and archives.
void AddPriceUpdate(WindowContext& c) {
    frmFTPTransfer& window = c.Make<frmFTPTransfer>(c.host);
    c.host.Register(
        frmFTPTransfer::kName, [&window](QWidget* parent) -> QWidget* { return new QtFtpTransferView(window, parent); },
        Placement::OwnWindow);
    ArchiveExtractor& archives = c.Make<LibArchiveExtractor>();
    c.made.prices = &c.Make<PricingUpdate>(c.app, window, MakeCurlFtpClient, archives);
}

// The add-to-project window.
void AddAddToProjectFolder(WindowContext& c) {
    auto& window = c.Make<frmAddToProjectFolder>(c.app, c.host, c.builders);
    c.host.Register(window.Name(), [&window](QWidget* parent) { return new QtAddToProjectView(window, parent); });
    c.made.addToProject = &window;
}

// The product selector.
void AddProductSelect(WindowContext& c) {
    frmProductSelect& core = c.Make<frmProductSelect>(c.app, c.nav, c.host, c.builders);
    c.host.Register(
        frmProductSelect::kName, [&core](QWidget* parent) { return new QtProductSelectView(core, parent); },
        Placement::OverBrowser);
    c.made.selector = &core;
}

// The registration and e-mail windows. Nothing in the catalogue opens these
// two; they stand ready as windows of their own. They need the timers, the
// outside programs, the clock and the display; a program put together
// without them goes without the two.
void AddRegistration(WindowContext& c) {
    const Ports& ports = c.app.ports;
    if (!ports.timers || !ports.processes || !ports.clock || !ports.display) return;
    auto& transport = c.Make<SendmailTransport>(*ports.processes, *ports.clock, c.app.settings);
    auto& mail = c.Make<frmSendEMail>(c.app, c.host, transport, c.printer);
    auto& registration = c.Make<frmRegistration>(c.app, c.host, mail, c.printer);
    const Display& display = *ports.display;
    c.host.Register(
        frmSendEMail::kName, [&mail, &display](QWidget* parent) { return new QtSendEMailView(mail, display, parent); },
        Placement::OwnWindow);
    c.host.Register(
        frmRegistration::kName,
        [&registration, &display](QWidget* parent) { return new QtRegistrationView(registration, display, parent); },
        Placement::OwnWindow);
}

// A slot a row left empty is a fault of the table.
template <typename T>
T& Made(T* slot, const char* what) {
    if (!slot) throw std::logic_error(std::string("the window table made no ") + what);
    return *slot;
}

}  // namespace

ToolWindows MadeWindows::Tools() const {
    return {Made(selector, "selector"), Made(addToProject, "add-to-project window"),
            Made(projectFolder, "project folder"), Made(pickList, "pick list")};
}

PriceUpdate& MadeWindows::Prices() const { return Made(prices, "price update"); }

const std::vector<WindowRow>& WindowRows() {
    static const std::vector<WindowRow> rows = {
        {AddProjectFolder}, {AddPickList}, {AddPriceUpdate}, {AddAddToProjectFolder}, {AddProductSelect},
        {AddRegistration},
    };
    return rows;
}

}  // namespace varnel
