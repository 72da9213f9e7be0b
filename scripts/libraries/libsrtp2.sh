# SRTP with its own AES and HMAC-SHA1, so that it needs no OpenSSL.
fetch_source libsrtp2
cmake_install . -DTEST_APPS=OFF -DBUILD_WITH_WARNINGS=OFF -DENABLE_OPENSSL=OFF -DBUILD_SHARED_LIBS=OFF
