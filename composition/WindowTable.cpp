#include "composition/WindowTable.h"

#include "views/addtoproject/AddToProjectView.h"
#include "views/picklist/PickListView.h"
#include "views/productselect/ProductSelectView.h"
#include "views/projectfolder/ProjectFolderView.h"
#include "views/registration/RegistrationView.h"
#include "views/transfer/TransferView.h"

namespace varnel {

const std::vector<WindowRow>& WindowRows() {
    static const std::vector<WindowRow> rows = {
        {AddProjectFolder}, {AddPickList}, {AddPriceUpdate}, {AddAddToProjectFolder}, {AddProductSelect},
        {AddRegistration},
    };
    return rows;
}

}  // namespace varnel
