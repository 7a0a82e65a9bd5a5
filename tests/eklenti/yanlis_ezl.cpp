// A plug-in whose metadata is the validator's (interface and contract names) but whose object is no
// validator: the loader finds out only once the library is loaded.

#include "zm/kardes/ezl_arayuz.h"

#include <QObject>

class YanlisEzl : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZM_EZL_IID FILE "../../kardes/ezl/ezl.json")
};

#include "yanlis_ezl.moc"
