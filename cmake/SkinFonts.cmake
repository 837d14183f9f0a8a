# The skins' three fonts, made at build time from Debian's DejaVu Sans
# (fonts-dejavu-core, which covers Cyrillic) under the file names the agent
# registers, and compiled into the target's resource tree under ":/Resources/".
# The files are copied as they are; the skin reaches them under its own
# family names through Qt's font substitution.
set(VELANTA_DEJAVU_FOLDER /usr/share/fonts/truetype/dejavu)

function(velanta_add_skin_fonts target)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}Fonts)
  set(qrc "<RCC><qresource prefix=\"/Resources\">")
  foreach(font metnlfcr:DejaVuSans metmlfcr:DejaVuSans metaboldlfc:DejaVuSans-Bold)
    string(REPLACE ":" ";" parts ${font})
    list(GET parts 0 name)
    list(GET parts 1 source)
    configure_file(${VELANTA_DEJAVU_FOLDER}/${source}.ttf ${folder}/${name}.ttf COPYONLY)
    string(APPEND qrc "<file>${name}.ttf</file>")
  endforeach()
  file(WRITE ${folder}/${target}Fonts.qrc "${qrc}</qresource></RCC>\n")
  qt5_add_resources(font_sources ${folder}/${target}Fonts.qrc)
  target_sources(${target} PRIVATE ${font_sources})
endfunction()
