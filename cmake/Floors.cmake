# The floors of the house, bottom-up: one line a floor, the folders on it.
# A folder includes only folders of the floors below its own, never one above
# it and never another folder of its own floor. The adapters and the windows'
# views share a floor: no view includes an adapter and no adapter a view; the
# composition above them makes the adapters and hands them to the cores. The
# build checks what each layer may see against this list (cmake/Layers.cmake)
# and scripts/layers checks the includes of the code against it and against
# the SEES list of each layer's line in CMakeLists.txt, as the compiler will.
set(VARNEL_FLOORS
  "toolbox"
  "db ini ports"
  "app"
  "contracts rules indexes"
  "mainwindow pages selector projects update"
  "views/kit"
  "adapters/archive adapters/ftp adapters/print adapters/qt adapters/xlsx views/addtoproject views/main views/picklist views/productselect views/projectfolder views/registration views/startup views/transfer"
  "composition"
)
