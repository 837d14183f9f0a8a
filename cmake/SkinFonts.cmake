# The skins' three fonts, made at build time from Debian's DejaVu Sans
# (fonts-dejavu-core, which covers Cyrillic) under the file names the agent
# registers, and compiled into the target's resource tree under ":/Resources/".
# The normal and medium files are copies, reached under the skin's family names
# through Qt's font substitution; substitution maps names, not weights, so the
# bold file is renamed to the bold family and resolves as it.
set(VELANTA_DEJAVU_FOLDER /usr/share/fonts/truetype/dejavu)
set(VELANTA_BOLD_SKIN_FAMILY MetaBoldLFC)

function(velanta_add_skin_fonts target)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}Fonts)
  set(qrc "<RCC><qresource prefix=\"/Resources\">")
  foreach(font metnlfcr:DejaVuSans metmlfcr:DejaVuSans)
    string(REPLACE ":" ";" parts ${font})
    list(GET parts 0 name)
    list(GET parts 1 source)
    configure_file(${VELANTA_DEJAVU_FOLDER}/${source}.ttf ${folder}/${name}.ttf COPYONLY)
    string(APPEND qrc "<file>${name}.ttf</file>")
  endforeach()
  set(bold ${folder}/metaboldlfc.ttf)
  add_custom_command(
    OUTPUT ${bold}
    COMMAND FontFamilyRenamer ${VELANTA_DEJAVU_FOLDER}/DejaVuSans-Bold.ttf ${bold} "DejaVu Sans"
            ${VELANTA_BOLD_SKIN_FAMILY}
    DEPENDS FontFamilyRenamer ${VELANTA_DEJAVU_FOLDER}/DejaVuSans-Bold.ttf
    COMMENT "Naming the bold skin font ${VELANTA_BOLD_SKIN_FAMILY}"
    VERBATIM)
  string(APPEND qrc "<file>metaboldlfc.ttf</file>")
  file(WRITE ${folder}/${target}Fonts.qrc "${qrc}</qresource></RCC>\n")
  set(font_source ${folder}/qrc_${target}Fonts.cpp)
  add_custom_command(
    OUTPUT ${font_source}
    COMMAND Qt5::rcc --name ${target}Fonts ${folder}/${target}Fonts.qrc -o ${font_source}
    DEPENDS ${bold} ${folder}/metnlfcr.ttf ${folder}/metmlfcr.ttf ${folder}/${target}Fonts.qrc
    COMMENT "Compiling the skin fonts into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${font_source})
endfunction()
