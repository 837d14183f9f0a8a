# A development signing identity made at build time (never committed): a
# self-signed root that is both the trusted and the customer certificate, a
# signer it issued, and a second root made the same way as the reserved
# certificate. velanta_sign_content_directory() copies a content folder into
# the build and signs it with tools/ManifestSigner;
# velanta_compile_certificates() writes the three certificates into a source
# file. An operator build passes its own files through VELANTA_SIGNING_KEY /
# VELANTA_SIGNING_CERTIFICATE / VELANTA_TRUSTED_CERTIFICATE /
# VELANTA_CUSTOMER_CERTIFICATE / VELANTA_RESERVED_CERTIFICATE instead.
find_program(OPENSSL_PROGRAM openssl REQUIRED)

set(VELANTA_SIGNING_DIR ${CMAKE_BINARY_DIR}/signing)
set(VELANTA_SIGNING_KEY ${VELANTA_SIGNING_DIR}/signer.key CACHE FILEPATH "Private key that signs content directories")
set(VELANTA_SIGNING_CERTIFICATE ${VELANTA_SIGNING_DIR}/signer.pem CACHE FILEPATH "Certificate of that key")
set(VELANTA_TRUSTED_CERTIFICATE ${VELANTA_SIGNING_DIR}/root.pem CACHE FILEPATH
    "Trusted certificate the programs check content and updates against")
set(VELANTA_CUSTOMER_CERTIFICATE ${VELANTA_TRUSTED_CERTIFICATE} CACHE FILEPATH
    "Customer certificate that content and update signers are issued by")
set(VELANTA_RESERVED_CERTIFICATE ${VELANTA_SIGNING_DIR}/reserved.pem CACHE FILEPATH
    "Reserved certificate of update signers when no customer-issued one is present")

string(CONCAT VELANTA_SIGNING_EXTENSIONS
  "[req]\ndistinguished_name=dn\n[dn]\n[ca]\nbasicConstraints=critical,CA:true\nkeyUsage=keyCertSign,cRLSign,digitalSignature\n"
  "subjectKeyIdentifier=hash\n[signer]\nbasicConstraints=CA:false\nkeyUsage=digitalSignature\nextendedKeyUsage=codeSigning\n"
  "subjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid\n"
  "[server]\nbasicConstraints=CA:false\nkeyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n"
  "subjectAltName=IP:127.0.0.1,DNS:localhost\nsubjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid\n")
# Written only when it changes, so that a change makes the identity anew.
file(CONFIGURE OUTPUT ${VELANTA_SIGNING_DIR}/extensions.cnf CONTENT "${VELANTA_SIGNING_EXTENSIONS}" @ONLY)
if(VELANTA_SIGNING_KEY STREQUAL "${VELANTA_SIGNING_DIR}/signer.key")
  add_custom_command(
    OUTPUT ${VELANTA_SIGNING_DIR}/root.pem ${VELANTA_SIGNING_DIR}/signer.key ${VELANTA_SIGNING_DIR}/signer.pem
    COMMAND ${OPENSSL_PROGRAM} genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out root.key
    COMMAND ${OPENSSL_PROGRAM} req -x509 -new -key root.key -subj "/CN=Velanta Development Root" -days 3650
            -config extensions.cnf -extensions ca -out root.pem
    COMMAND ${OPENSSL_PROGRAM} genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out signer.key
    COMMAND ${OPENSSL_PROGRAM} req -new -key signer.key -subj "/CN=Velanta Development Signer" -config extensions.cnf
            -out signer.csr
    COMMAND ${OPENSSL_PROGRAM} x509 -req -in signer.csr -CA root.pem -CAkey root.key -CAcreateserial -days 3650
            -extfile extensions.cnf -extensions signer -out signer.pem
    DEPENDS ${VELANTA_SIGNING_DIR}/extensions.cnf
    WORKING_DIRECTORY ${VELANTA_SIGNING_DIR}
    COMMENT "Generating the development signing key and certificate"
    VERBATIM)
endif()
# The fake operator servers' certificate for 127.0.0.1 and localhost, issued
# by the development root; the programs trust it through the root's file.
set(VELANTA_DEVELOPMENT_SERVER_KEY ${VELANTA_SIGNING_DIR}/server.key)
set(VELANTA_DEVELOPMENT_SERVER_CERTIFICATE ${VELANTA_SIGNING_DIR}/server.pem)
if(VELANTA_SIGNING_KEY STREQUAL "${VELANTA_SIGNING_DIR}/signer.key")
  add_custom_command(
    OUTPUT ${VELANTA_DEVELOPMENT_SERVER_KEY} ${VELANTA_DEVELOPMENT_SERVER_CERTIFICATE}
    COMMAND ${OPENSSL_PROGRAM} genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out server.key
    COMMAND ${OPENSSL_PROGRAM} req -new -key server.key -subj "/CN=localhost" -config extensions.cnf -out server.csr
    COMMAND ${OPENSSL_PROGRAM} x509 -req -in server.csr -CA root.pem -CAkey root.key -CAcreateserial -days 3650
            -extfile extensions.cnf -extensions server -out server.pem
    DEPENDS ${VELANTA_SIGNING_DIR}/root.pem
    WORKING_DIRECTORY ${VELANTA_SIGNING_DIR}
    COMMENT "Generating the development server certificate"
    VERBATIM)
  add_custom_target(DevelopmentServerCertificate ALL
    DEPENDS ${VELANTA_DEVELOPMENT_SERVER_KEY} ${VELANTA_DEVELOPMENT_SERVER_CERTIFICATE})
endif()
if(VELANTA_RESERVED_CERTIFICATE STREQUAL "${VELANTA_SIGNING_DIR}/reserved.pem")
  add_custom_command(
    OUTPUT ${VELANTA_SIGNING_DIR}/reserved.pem
    COMMAND ${OPENSSL_PROGRAM} genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out reserved.key
    COMMAND ${OPENSSL_PROGRAM} req -x509 -new -key reserved.key -subj "/CN=Velanta Development Reserved Root"
            -days 3650 -config extensions.cnf -extensions ca -out reserved.pem
    WORKING_DIRECTORY ${VELANTA_SIGNING_DIR}
    COMMENT "Generating the development reserved certificate"
    VERBATIM)
endif()
add_custom_target(DevelopmentSigningIdentity ALL
  DEPENDS ${VELANTA_TRUSTED_CERTIFICATE} ${VELANTA_SIGNING_KEY} ${VELANTA_SIGNING_CERTIFICATE}
          ${VELANTA_CUSTOMER_CERTIFICATE} ${VELANTA_RESERVED_CERTIFICATE})

# Copies source into the build's bin/<name> and signs it there; the target is
# Signed<name> without the slashes of a nested name ("Content/NetworkConfig").
function(velanta_sign_content_directory name source)
  set(output ${CMAKE_BINARY_DIR}/bin/${name})
  string(REPLACE "/" "" target ${name})
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${source}/*)
  add_custom_command(
    OUTPUT ${output}/META-INF/MANIFEST
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${output}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${source} ${output}
    COMMAND ManifestSigner ${VELANTA_SIGNING_KEY} ${VELANTA_SIGNING_CERTIFICATE} ${output}
    DEPENDS ${inputs} ManifestSigner DevelopmentSigningIdentity
    COMMENT "Signing content directory ${name}"
    VERBATIM)
  add_custom_target(Signed${target} ALL DEPENDS ${output}/META-INF/MANIFEST)
endfunction()

# Writes the customer, reserved and trusted certificates as Base64 DER texts
# into a generated source file of the target.
function(velanta_compile_certificates target)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/generated/CompiledCertificates.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DCUSTOMER=${VELANTA_CUSTOMER_CERTIFICATE} -DRESERVED=${VELANTA_RESERVED_CERTIFICATE}
            -DTRUSTED=${VELANTA_TRUSTED_CERTIFICATE} -DOUTPUT=${output}
            -P ${CMAKE_SOURCE_DIR}/cmake/CompileCertificates.cmake
    DEPENDS ${VELANTA_CUSTOMER_CERTIFICATE} ${VELANTA_RESERVED_CERTIFICATE} ${VELANTA_TRUSTED_CERTIFICATE}
            ${CMAKE_SOURCE_DIR}/cmake/CompileCertificates.cmake
    COMMENT "Compiling in the customer, reserved and trusted certificates"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  add_dependencies(${target} DevelopmentSigningIdentity)
endfunction()
