# Debian's patches mend two vulnerabilities, and make std::string the string type.
fetch_source tinyxml --patched
"$TARGET-g++" $LIBRARY_FLAGS -DTIXML_USE_STL -DNDEBUG -c tinyxml.cpp tinyxmlerror.cpp tinyxmlparser.cpp
"$TARGET-ar" rcs "$PREFIX/lib/libtinyxml.a" ./*.o
cp tinyxml.h "$PREFIX/include"
