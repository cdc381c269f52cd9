// rurar-install: creates what is missing of a program folder (the installation
// values and the two databases); run by the installation script. With
// --join-server it then joins the folder to a contacts file that several PCs
// share, taking only the contacts key of the installation that made it.
//
//   rurar-install --folder DIR --data DATA_DIR [--values EXISTING_VALUES_FILE]
//                 [--join-server SERVER_FILE --key-from OTHER_VALUES_FILE]
#include "app/installation.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: rurar-install --folder DIR --data DATA_DIR [--values FILE]\n"
                         "                     [--join-server SERVER_FILE --key-from OTHER_VALUES_FILE]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString folder, data, values, server, keyFrom;
    const QStringList args = app.arguments();
    if (args.size() % 2 == 0)
        return usage();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--folder"))
            folder = args[i + 1];
        else if (args[i] == QLatin1String("--data"))
            data = args[i + 1];
        else if (args[i] == QLatin1String("--values"))
            values = args[i + 1];
        else if (args[i] == QLatin1String("--join-server"))
            server = args[i + 1];
        else if (args[i] == QLatin1String("--key-from"))
            keyFrom = args[i + 1];
        else
            return usage();
    }
    if (folder.isEmpty() || data.isEmpty() || server.isEmpty() != keyFrom.isEmpty())
        return usage();
    QString error;
    if (!installation::install(folder, data, values, &error)) {
        std::fprintf(stderr, "rurar-install: %s\n", qPrintable(error));
        return 1;
    }
    if (!server.isEmpty() && !installation::joinServer(folder, server, keyFrom, &error)) {
        std::fprintf(stderr, "rurar-install: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
