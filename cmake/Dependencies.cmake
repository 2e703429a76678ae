# Third-party libraries, all from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED)
find_package(X11 REQUIRED)
find_package(glfw3 3.3 REQUIRED)
find_package(Freetype REQUIRED)
find_package(Boost 1.81 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)
find_package(httplib QUIET)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-hidraw)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(OBS QUIET libobs)
if(NOT OBS_INCLUDE_DIRS)
  set(OBS_INCLUDE_DIRS /usr/include/obs)
endif()

add_library(korvane_deps INTERFACE)
target_include_directories(korvane_deps INTERFACE /usr/include/stb)
target_compile_definitions(korvane_deps INTERFACE BOOST_ASIO_NO_DEPRECATED)
target_link_libraries(korvane_deps INTERFACE
  Threads::Threads OpenGL::GL X11::X11 X11::xcb glfw Freetype::Freetype Boost::headers CURL::libcurl
  OpenSSL::Crypto OpenSSL::SSL nlohmann_json::nlohmann_json fmt::fmt
  PkgConfig::LIBSECRET PkgConfig::CAIRO PkgConfig::LIBZIP PkgConfig::QRENCODE PkgConfig::ALSA PkgConfig::HIDAPI PkgConfig::WEBP ${CMAKE_DL_LIBS})

# Dear ImGui from Debian's source package, with 32-bit characters so emoji beyond U+FFFF draw.
set(IMGUI_SOURCE_DIR "${CMAKE_BINARY_DIR}/_deps/imgui" CACHE PATH "Unpacked Dear ImGui source")
if(NOT EXISTS "${IMGUI_SOURCE_DIR}/imgui.cpp")
  message(STATUS "Fetching Dear ImGui source into ${IMGUI_SOURCE_DIR}")
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch-imgui "${IMGUI_SOURCE_DIR}"
    RESULT_VARIABLE fetch_result)
  if(NOT fetch_result EQUAL 0)
    message(FATAL_ERROR "Could not unpack Debian's imgui source (run scripts/setup first)")
  endif()
endif()
add_library(imgui_wchar32 STATIC
  ${IMGUI_SOURCE_DIR}/imgui.cpp ${IMGUI_SOURCE_DIR}/imgui_draw.cpp
  ${IMGUI_SOURCE_DIR}/imgui_tables.cpp ${IMGUI_SOURCE_DIR}/imgui_widgets.cpp
  ${IMGUI_SOURCE_DIR}/imgui_demo.cpp
  ${IMGUI_SOURCE_DIR}/misc/freetype/imgui_freetype.cpp
  ${IMGUI_SOURCE_DIR}/backends/imgui_impl_glfw.cpp
  ${IMGUI_SOURCE_DIR}/backends/imgui_impl_opengl3.cpp
  # ImGui's item hooks, handed on to the window's record of drawn items (src/ui/imgui_item_hooks.h).
  ${CMAKE_SOURCE_DIR}/src/ui/imgui_item_hooks.cpp)
target_include_directories(imgui_wchar32 SYSTEM PUBLIC ${IMGUI_SOURCE_DIR}
  ${IMGUI_SOURCE_DIR}/backends ${IMGUI_SOURCE_DIR}/misc/freetype)
target_compile_definitions(imgui_wchar32 PUBLIC IMGUI_USE_WCHAR32 IMGUI_ENABLE_FREETYPE
  IMGUI_DISABLE_OBSOLETE_FUNCTIONS)
target_compile_definitions(imgui_wchar32 PRIVATE IMGUI_ENABLE_TEST_ENGINE)
target_include_directories(imgui_wchar32 PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(imgui_wchar32 PRIVATE -w)
target_link_libraries(imgui_wchar32 PUBLIC glfw OpenGL::GL Freetype::Freetype ${CMAKE_DL_LIBS})
