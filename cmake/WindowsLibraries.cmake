# The Windows build links static libraries, whose own dependencies must follow them on the link
# line: FreeType's gzip support needs zlib after it. Found here at the top, the targets are the
# ones every directory below sees.
find_package(ZLIB REQUIRED)
find_package(Freetype REQUIRED)
set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
