# Builds TigerVNC's common/ libraries and the replay against them, natively; scripts/tigervnc writes a CMakeLists.txt
# that includes this file, with TIGERVNC_SOURCE the unpacked source package and TigerVNC's own release flags.
cmake_minimum_required(VERSION 3.16)
project(tigervnc_replay C CXX)

find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PIXMAN REQUIRED pixman-1)

set(common ${TIGERVNC_SOURCE}/common)
file(WRITE ${CMAKE_BINARY_DIR}/config.h "#define PACKAGE_NAME \"tigervnc\"\n#define PACKAGE_VERSION \"${TIGERVNC_VERSION}\"\n")

set(os_sources Mutex.cxx Thread.cxx os.cxx)
set(rdr_sources BufferedInStream.cxx BufferedOutStream.cxx Exception.cxx FdInStream.cxx FdOutStream.cxx
    FileInStream.cxx HexInStream.cxx HexOutStream.cxx RandomStream.cxx TLSException.cxx ZlibInStream.cxx
    ZlibOutStream.cxx)
# All of rfb but the TLS security types, which need GnuTLS, and PAM, which a stub stands in for.
set(rfb_sources Blacklist.cxx Congestion.cxx CConnection.cxx CMsgHandler.cxx CMsgReader.cxx CMsgWriter.cxx
    CSecurityPlain.cxx CSecurityStack.cxx CSecurityVeNCrypt.cxx CSecurityVncAuth.cxx ClientParams.cxx
    ComparingUpdateTracker.cxx Configuration.cxx CopyRectDecoder.cxx Cursor.cxx DecodeManager.cxx Decoder.cxx d3des.c
    EncodeManager.cxx Encoder.cxx HextileDecoder.cxx HextileEncoder.cxx JpegCompressor.cxx JpegDecompressor.cxx
    KeyRemapper.cxx LogWriter.cxx Logger.cxx Logger_file.cxx Logger_stdio.cxx Password.cxx PixelBuffer.cxx
    PixelFormat.cxx RREEncoder.cxx RREDecoder.cxx RawDecoder.cxx RawEncoder.cxx Region.cxx SConnection.cxx
    SMsgHandler.cxx SMsgReader.cxx SMsgWriter.cxx ServerCore.cxx ServerParams.cxx Security.cxx SecurityServer.cxx
    SecurityClient.cxx SSecurityPlain.cxx SSecurityStack.cxx SSecurityVncAuth.cxx SSecurityVeNCrypt.cxx
    ScaleFilters.cxx Timer.cxx TightDecoder.cxx TightEncoder.cxx TightJPEGEncoder.cxx UpdateTracker.cxx
    VNCSConnectionST.cxx VNCServerST.cxx ZRLEEncoder.cxx ZRLEDecoder.cxx encodings.cxx util.cxx Logger_syslog.cxx
    UnixPasswordValidator.cxx)
list(TRANSFORM os_sources PREPEND ${common}/os/)
list(TRANSFORM rdr_sources PREPEND ${common}/rdr/)
list(TRANSFORM rfb_sources PREPEND ${common}/rfb/)

add_library(tigervnc_common STATIC ${os_sources} ${rdr_sources} ${rfb_sources} ${CMAKE_CURRENT_LIST_DIR}/NoPam.c)
target_include_directories(tigervnc_common PUBLIC ${common} PRIVATE ${CMAKE_BINARY_DIR} ${PIXMAN_INCLUDE_DIRS})
target_compile_definitions(tigervnc_common PRIVATE HAVE_CONFIG_H)
target_compile_options(tigervnc_common PRIVATE -w)
target_link_libraries(tigervnc_common PUBLIC ZLIB::ZLIB JPEG::JPEG ${PIXMAN_LIBRARIES} Threads::Threads)

add_executable(tigervnc_replay ${CMAKE_CURRENT_LIST_DIR}/TigerVncReplay.cpp)
target_compile_features(tigervnc_replay PRIVATE cxx_std_17)
# What the replay says of the comparator that it measures.
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
string(STRIP "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}" flags)
target_compile_definitions(tigervnc_replay PRIVATE TIGERVNC_VERSION="${TIGERVNC_VERSION}" TIGERVNC_FLAGS="${flags}")
target_link_libraries(tigervnc_replay PRIVATE tigervnc_common)
