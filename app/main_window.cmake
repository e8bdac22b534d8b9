# The text-mode window Editor, kept apart from xav_app so that only the
# program with a window links the forms layer; it draws into a cell grid,
# and only xavcis itself links the curses back end.
add_library(xav_main_window STATIC ${CMAKE_CURRENT_LIST_DIR}/main_window.cpp)
xav_headers(xav_main_window HEADERS main_window.h)
target_link_libraries(xav_main_window PUBLIC xav_editor_view xav_forms xav_ports PRIVATE xav_text)
