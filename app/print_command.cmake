# The Print button's handler, kept apart from xav_app so that only programs
# that print link the printer adapter (which loads libcups when it prints).
add_library(xav_print_command STATIC ${CMAKE_CURRENT_LIST_DIR}/print_command.cpp)
target_link_libraries(xav_print_command PUBLIC xav_app xav_printer xav_platform)
