#include <QProcess>
#include <gtest/gtest.h>

TEST(Failure, UncaughtFailureShowsItsTextThenEndsWithNonZeroStatus)
{
    QProcess probe;
    probe.start(QStringLiteral(FATAL_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(10000));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    const QString err = QString::fromUtf8(probe.readAllStandardError());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 1) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("text=Cannot open Data\\db1.sqlite: file is not a database")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("title=TucNgu")));
    EXPECT_TRUE(out.contains(QStringLiteral("buttons=1")));
    EXPECT_TRUE(err.contains(QStringLiteral("file is not a database")));
}
