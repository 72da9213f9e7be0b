# The binary package ships the sources.
cmake_install /usr/src/googletest -DCMAKE_CXX_STANDARD=20
