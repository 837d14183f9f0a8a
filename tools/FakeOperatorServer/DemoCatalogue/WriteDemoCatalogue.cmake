# Writes the demo update catalogue into OUTPUT, the folder FakeOperatorServer
# serves with --update-folder: below "VLT", a catalogue of one hidden content
# item, installed while the service runs, and one regular package with its
# entry action. The content folder is signed with ManifestSigner and the
# package with openssl, both as the build's content signer, whose certificate
# the catalogue carries. The setup is told PROGRAMS, the folder of the service
# whose "/install" it runs.
#   cmake -DOPENSSL=... -DMANIFEST_SIGNER=... -DKEY=... -DCERTIFICATE=... -DSOURCE=... -DOUTPUT=... -DPROGRAMS=...
#         -P WriteDemoCatalogue.cmake
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${result}): ${output}")
  endif()
endfunction()

# The file's contents as one line of Base64.
function(read_base64 file variable)
  execute_process(COMMAND ${OPENSSL} base64 -A -in ${file} RESULT_VARIABLE result OUTPUT_VARIABLE text)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "openssl base64 of ${file} failed (${result})")
  endif()
  string(STRIP "${text}" text)
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

set(work ${OUTPUT}.work)
set(server ${OUTPUT}/VLT)
file(REMOVE_RECURSE ${OUTPUT} ${work})
file(MAKE_DIRECTORY ${server}/content ${server}/setup ${work})

file(COPY ${SOURCE}/DemoContent DESTINATION ${work})
run(${MANIFEST_SIGNER} ${KEY} ${CERTIFICATE} ${work}/DemoContent)
file(GLOB_RECURSE entries RELATIVE ${work}/DemoContent ${work}/DemoContent/*)
list(SORT entries)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${server}/content/DemoContent.zip --format=zip -- ${entries}
                WORKING_DIRECTORY ${work}/DemoContent RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "zipping the demo content failed (${zipped})")
endif()
file(MD5 ${server}/content/DemoContent.zip CONTENT_MD5)

set(setup ${server}/setup/VelantaInternetSetup.run)
configure_file(${SOURCE}/VelantaInternetSetup.run ${setup} @ONLY)
file(MD5 ${setup} SETUP_MD5)
run(${OPENSSL} dgst -sha1 -sign ${KEY} -out ${work}/setup.sig ${setup})
read_base64(${work}/setup.sig SETUP_SIGNATURE)
run(${OPENSSL} x509 -in ${CERTIFICATE} -outform DER -out ${work}/signer.der)
read_base64(${work}/signer.der SIGNER_CERTIFICATE)
file(SHA1 ${work}/signer.der SIGNER_ID)

configure_file(${SOURCE}/index2.xml.in ${server}/index2.xml @ONLY)
file(MD5 ${server}/index2.xml catalogueMd5)
file(WRITE ${server}/index2.xml.meta "md5=${catalogueMd5}\n")
file(REMOVE_RECURSE ${work})
