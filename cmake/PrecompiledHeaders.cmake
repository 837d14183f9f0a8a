# The Qt and standard headers nearly every library source includes, compiled
# once per library: parsing them was most of a small source's compile time.
set(VELANTA_STANDARD_HEADERS <atomic> <functional> <memory> <string> <vector>)
set(VELANTA_COMMON_HEADERS
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QList> <QMap> <QObject>
  <QSharedPointer> <QString> <QStringList> <QVariant> <QVector>
  ${VELANTA_STANDARD_HEADERS})

function(velanta_precompile_common_headers target)
  target_precompile_headers(${target} PRIVATE ${VELANTA_COMMON_HEADERS})
endfunction()

# For the targets built without Qt (the modem kit).
function(velanta_precompile_standard_headers target)
  target_precompile_headers(${target} PRIVATE ${VELANTA_STANDARD_HEADERS})
endfunction()
