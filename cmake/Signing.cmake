# Authenticode signatures. The identity "publisher" signs the product: it is the certificate and key configured here,
# or else a development certificate that the build generates.

set(CORVANE_SIGNING_CERTIFICATE "" CACHE FILEPATH "The publisher's code-signing certificate chain (PEM)")
set(CORVANE_SIGNING_KEY "" CACHE FILEPATH "The private key of that certificate (PEM)")

# Declares the signing identity NAME, with a newly generated, self-signed certificate for the common name SUBJECT.
function(corvane_generate_identity name subject)
    set(files ${PROJECT_BINARY_DIR}/signing/${name})
    # A subject of more than a name is given whole, such as "/O=Maker/CN=Name".
    if(NOT subject MATCHES "^/")
        set(subject "/CN=${subject}")
    endif()
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/signing)
    if(NOT EXISTS ${files}.pem)
        execute_process(
            COMMAND openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "${subject}"
                    -addext extendedKeyUsage=codeSigning -keyout ${files}.key -out ${files}.pem
            ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set_property(GLOBAL PROPERTY CORVANE_IDENTITY_${name} -certs ${files}.pem -key ${files}.key)
endfunction()

set(CORVANE_DEVELOPMENT_SUBJECT "Corvane Development")
if(CORVANE_SIGNING_CERTIFICATE)
    set_property(GLOBAL PROPERTY CORVANE_IDENTITY_publisher
                 -certs ${CORVANE_SIGNING_CERTIFICATE} -key ${CORVANE_SIGNING_KEY})
else()
    corvane_generate_identity(publisher ${CORVANE_DEVELOPMENT_SUBJECT})
endif()

# corvane_sign(TARGET OUTPUT [IDENTITY]): after each link, leaves a signed copy of the binary at OUTPUT.
function(corvane_sign target output)
    set(identity publisher)
    if(ARGC GREATER 2)
        set(identity ${ARGV2})
    endif()
    get_property(credentials GLOBAL PROPERTY CORVANE_IDENTITY_${identity})
    cmake_path(GET output PARENT_PATH folder)
    file(MAKE_DIRECTORY ${folder})
    add_custom_command(TARGET ${target} POST_BUILD BYPRODUCTS ${output} VERBATIM
        COMMAND ${CMAKE_STRIP} -o ${output}.unsigned $<TARGET_FILE:${target}>
        COMMAND rm -f ${output}
        COMMAND osslsigncode sign ${credentials} -h sha256 -n Corvane -in ${output}.unsigned -out ${output} > /dev/null
        COMMAND rm ${output}.unsigned)
endfunction()
