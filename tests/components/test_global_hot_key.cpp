// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the system-wide hot key component: what it registers, when, and how presses come out.
#include "components/global_hot_key.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>

namespace {

// Stands in for the platform: records each call and hands the press callback to the test.
struct FakeRecord
{
    QStringList calls;
    std::function<void()> press;
    bool grant = true;
};

class FakeBackend final : public GlobalHotKeyBackend
{
public:
    explicit FakeBackend(std::shared_ptr<FakeRecord> record) : m_record(std::move(record)) {}
    bool Register(quint8 virtualKey, bool shift, bool ctrl, bool alt) override
    {
        m_record->calls << QStringLiteral("register 0x%1%2%3%4")
                               .arg(virtualKey, 0, 16)
                               .arg(shift ? " shift" : "")
                               .arg(ctrl ? " ctrl" : "")
                               .arg(alt ? " alt" : "");
        return m_record->grant;
    }
    void Unregister() override { m_record->calls << QStringLiteral("unregister"); }

private:
    std::shared_ptr<FakeRecord> m_record;
};

GlobalHotKeyBackendFactory FakeFactory(const std::shared_ptr<FakeRecord> &record)
{
    return [record](std::function<void()> onPress) -> std::unique_ptr<GlobalHotKeyBackend> {
        record->press = std::move(onPress);
        return std::make_unique<FakeBackend>(record);
    };
}

} // namespace

class TestGlobalHotKey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void formDefaults();
    void platformBackendWithoutWindowSystemRegistersNothing();
    void registration_data();
    void registration();
    void emptyCombinationRegistersNothing();
    void hotKeySetWhileInactiveUsedAtActivation();
    void hotKeySetWhileActiveWaitsForNextActivation();
    void repeatedActivationRegistersOnce();
    void refusedRegistrationStaysActiveSilently();
    void pressRaisesKeyDownFromEventLoop();
    void pressQueuedBeforeWithdrawalIsDropped();
    void destroyingWhileActiveWithdraws();
};

void TestGlobalHotKey::formDefaults()
{
    auto record = std::make_shared<FakeRecord>();
    GlobalHotKey key(FakeFactory(record));
    QCOMPARE(key.Active(), false);
    QCOMPARE(key.HotKey(), quint16(32849));
    QVERIFY(record->calls.isEmpty());
}

void TestGlobalHotKey::platformBackendWithoutWindowSystemRegistersNothing()
{
    // The tests run on the offscreen platform, which has no system-wide keys to take.
    GlobalHotKey key;
    QSignalSpy keyDown(&key, &GlobalHotKey::KeyDown);
    key.setHotKey(0x4000 | 0x4B);
    key.setActive(true);
    QVERIFY(key.Active());
    QCoreApplication::processEvents();
    key.setActive(false);
    QVERIFY(!key.Active());
    key.setActive(true);
    QCoreApplication::processEvents();
    QCOMPARE(keyDown.count(), 0);
}

void TestGlobalHotKey::registration_data()
{
    QTest::addColumn<int>("hotKey");
    QTest::addColumn<QString>("call");
    QTest::newRow("Alt+Q") << 32849 << "register 0x51 alt";
    QTest::newRow("Ctrl+K") << (0x4000 | 0x4B) << "register 0x4b ctrl";
    QTest::newRow("Shift+Ctrl+Alt+F5") << (0xE000 | 0x74) << "register 0x74 shift ctrl alt";
    QTest::newRow("key alone") << 0x74 << "register 0x74";
    QTest::newRow("Shift+digit") << (0x2000 | 0x31) << "register 0x31 shift";
    QTest::newRow("keypad digit") << (0x4000 | 0x61) << "register 0x61 ctrl";
}

void TestGlobalHotKey::registration()
{
    QFETCH(int, hotKey);
    QFETCH(QString, call);
    auto record = std::make_shared<FakeRecord>();
    GlobalHotKey key(FakeFactory(record));
    key.setHotKey(quint16(hotKey));
    key.setActive(true);
    QCOMPARE(record->calls, QStringList{call});
    key.setActive(false);
    QCOMPARE(record->calls, (QStringList{call, "unregister"}));
}

void TestGlobalHotKey::emptyCombinationRegistersNothing()
{
    auto record = std::make_shared<FakeRecord>();
    GlobalHotKey key(FakeFactory(record));
    key.setHotKey(0);
    key.setActive(true);
    QVERIFY(key.Active());
    QCOMPARE(record->calls, QStringList());
}

void TestGlobalHotKey::hotKeySetWhileInactiveUsedAtActivation()
{
    auto record = std::make_shared<FakeRecord>();
    GlobalHotKey key(FakeFactory(record));
    key.setHotKey(0x4000 | 0x4B);
    QCOMPARE(key.HotKey(), quint16(0x4000 | 0x4B));
    QVERIFY(record->calls.isEmpty());
    key.setActive(true);
    QCOMPARE(record->calls, QStringList{"register 0x4b ctrl"});
}

void TestGlobalHotKey::hotKeySetWhileActiveWaitsForNextActivation()
{
    auto record = std::make_shared<FakeRecord>();
    GlobalHotKey key(FakeFactory(record));
    key.setActive(true);
    key.setHotKey(0x4000 | 0x4B);
    QCOMPARE(record->calls, QStringList{"register 0x51 alt"});
    key.setActive(false);
    key.setActive(true);
    QCOMPARE(record->calls, (QStringList{"register 0x51 alt", "unregister", "register 0x4b ctrl"}));
}

void TestGlobalHotKey::repeatedActivationRegistersOnce()
{
    auto record = std::make_shared<FakeRecord>();
    GlobalHotKey key(FakeFactory(record));
    key.setActive(false);
    key.setActive(true);
    key.setActive(true);
    QCOMPARE(record->calls, QStringList{"register 0x51 alt"});
}

void TestGlobalHotKey::refusedRegistrationStaysActiveSilently()
{
    auto record = std::make_shared<FakeRecord>();
    record->grant = false;
    GlobalHotKey key(FakeFactory(record));
    key.setActive(true);
    QVERIFY(key.Active());
    key.setActive(false);
    QCOMPARE(record->calls, (QStringList{"register 0x51 alt", "unregister"}));
}

void TestGlobalHotKey::pressRaisesKeyDownFromEventLoop()
{
    auto record = std::make_shared<FakeRecord>();
    GlobalHotKey key(FakeFactory(record));
    QSignalSpy keyDown(&key, &GlobalHotKey::KeyDown);
    key.setActive(true);
    record->press();
    record->press();
    // Not inside the platform's dispatch: the handlers run later, from the event loop.
    QCOMPARE(keyDown.count(), 0);
    QTRY_COMPARE(keyDown.count(), 2);
}

void TestGlobalHotKey::pressQueuedBeforeWithdrawalIsDropped()
{
    auto record = std::make_shared<FakeRecord>();
    GlobalHotKey key(FakeFactory(record));
    QSignalSpy keyDown(&key, &GlobalHotKey::KeyDown);
    key.setActive(true);
    record->press();
    key.setActive(false);
    QCoreApplication::processEvents();
    QCOMPARE(keyDown.count(), 0);

    // The next activation delivers presses again.
    key.setActive(true);
    record->press();
    QTRY_COMPARE(keyDown.count(), 1);
}

void TestGlobalHotKey::destroyingWhileActiveWithdraws()
{
    auto record = std::make_shared<FakeRecord>();
    {
        auto key = std::make_unique<GlobalHotKey>(FakeFactory(record));
        key->setActive(true);
        record->press();  // queued to an object about to go
    }
    QCOMPARE(record->calls, (QStringList{"register 0x51 alt", "unregister"}));
    QCoreApplication::processEvents();  // the queued press must not reach the destroyed component
}

QTEST_MAIN(TestGlobalHotKey)
#include "test_global_hot_key.moc"
