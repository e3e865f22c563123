// Test helper: writes to a table file as another program would.
//   paradox_test_writer append FILE TAG COUNT   appends TAG-0 .. TAG-(COUNT-1), one post each
//   paradox_test_writer churn FILE SEED         appends and deletes until killed, printing the
//                                               number of each step once it has returned
#include "ParadoxTestTable.h"

#include <QCoreApplication>
#include <cstdio>

using namespace shelvix;

using namespace shelvix::platform::ParadoxTestTable;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    try {
        platform::ParadoxTable table(args[2]);
        if (args[1] == QLatin1String("append")) {
            const int count = args[4].toInt();
            for (int i = 0; i < count; ++i)
                table.append(record(table, args[3] + u'-' + QString::number(i), i, args[3]));
            return 0;
        }
        if (args[1] == QLatin1String("churn")) {
            std::mt19937 random(args[3].toUInt());
            std::vector<Row> list = rows(table);
            for (int step = 0;; ++step) {
                const ChurnStep s = churnStep(random, step, int(list.size()));
                if (s.append) {
                    const QByteArray bytes = record(table, s.name, step);
                    list.push_back({table.append(bytes), bytes});
                } else {
                    const platform::ParadoxChange change =
                        table.remove(list[size_t(s.index)].location, list[size_t(s.index)].bytes);
                    list.erase(list.begin() + s.index);
                    followChange(list, change, true);
                }
                std::printf("%d\n", step);
                std::fflush(stdout);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 2;
}
