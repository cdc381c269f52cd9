// rurar-install: creates what is missing of a program folder (the installation
// values and the two databases); run by the installation script.
//
//   rurar-install --folder DIR --data DATA_DIR [--values EXISTING_VALUES_FILE]
#include "app/installation.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString folder, data, values;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--folder"))
            folder = args[i + 1];
        else if (args[i] == QLatin1String("--data"))
            data = args[i + 1];
        else if (args[i] == QLatin1String("--values"))
            values = args[i + 1];
    }
    if (folder.isEmpty() || data.isEmpty()) {
        std::fprintf(stderr, "usage: rurar-install --folder DIR --data DATA_DIR [--values FILE]\n");
        return 2;
    }
    QString error;
    if (!installation::install(folder, data, values, &error)) {
        std::fprintf(stderr, "rurar-install: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
