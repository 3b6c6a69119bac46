// furrowline-db: creates, fills and checks Furrowline databases (DbTool).
#include "furrowline-db/dbtool.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return fl::DbTool(out, err).run(QCoreApplication::arguments().mid(1));
}
