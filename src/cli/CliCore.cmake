# The command line's parser, texts and output. Included from
# src/cli/CMakeLists.txt and from BarcodeCommand.cmake.
include_guard(GLOBAL)
add_library(tessaryn_cli_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CliOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CliParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CliText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintSettingsArgument.cpp
)
target_include_directories(tessaryn_cli_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
# The print settings rules are the document's own (PrintJobSettings).
target_link_libraries(tessaryn_cli_core PUBLIC tessaryn_document tessaryn_platform Qt6::Core PkgConfig::JSONCPP)
