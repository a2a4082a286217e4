# Debian libraries, gathered into one interface target the platform layer links.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
# ICU's common library: the simple Unicode case mapping of platform/text.
pkg_check_modules(ICU_UC REQUIRED IMPORTED_TARGET icu-uc)

# lua-cjson: the static Lua 5.1 archive by its full path (its pkg-config file needs a lua5.1.pc
# that LuaJIT does not provide, and -l would pick the shared library).
find_library(LUA_CJSON_STATIC NAMES liblua5.1-cjson.a REQUIRED)
# Dear ImGui ships as a static archive with headers under imgui/; Debian builds it against the
# system stb (its pkg-config file links -lstb too).
find_library(IMGUI_STATIC NAMES libimgui.a REQUIRED)
find_library(STB_LIBRARY NAMES stb REQUIRED)
find_library(BOOST_STACKTRACE_BACKTRACE NAMES boost_stacktrace_backtrace REQUIRED)

add_library(kova_thirdparty INTERFACE)
add_library(kova::thirdparty ALIAS kova_thirdparty)
target_compile_definitions(kova_thirdparty INTERFACE BOOST_STACKTRACE_LINK)
target_include_directories(kova_thirdparty INTERFACE /usr/include/imgui)
target_link_libraries(kova_thirdparty INTERFACE
  fmt::fmt nlohmann_json::nlohmann_json ZLIB::ZLIB PNG::PNG JPEG::JPEG Freetype::Freetype OpenSSL::Crypto CURL::libcurl
  PkgConfig::MINIZIP PkgConfig::PCRE2 PkgConfig::LUAJIT ${LUA_CJSON_STATIC} ${IMGUI_STATIC} ${STB_LIBRARY}
  ${BOOST_STACKTRACE_BACKTRACE} ${CMAKE_DL_LIBS} Threads::Threads)
