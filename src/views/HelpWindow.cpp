// SPDX-License-Identifier: MIT
#include "views/HelpWindow.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "views/Painting.h"
#include "views/Theme.h"

namespace tessimo {

QString HelpHtml(const QString& dataFolder, const QString& settingsFile) {
    QString html = QStringLiteral(R"(<h2>テシモの使い方</h2>
<h3>約束すること、しないこと</h3>
<p>NUMBERS3 の当せん番号はどれも同じ確率(ストレートは 1,000 分の 1、ミニは 100 分の 1)で選ばれます。テシモは当たる番号を予想しません。当せん金はパリミューチュエル方式で、買う人が多い番号(777、123、日付、ゾロ目など)ほど当たったときの配当が下がります。テシモは過去の配当から「買う人が少なく、当たったときの配当が高い番号」を選びます。それでも宝くじの払戻は平均で購入額の半分ほどで、長く買い続ければ使った金額の約半分が戻る計算です。</p>
<h3>予想結果の数字</h3>
<ul>
<li><b>予想配当</b>: その番号が当たったときの配当の見込み(円)。過去の配当から学んだモデルの値です。</li>
<li><b>範囲</b>(予想配当の下の灰色の「72,414〜140,909円」): 実際の配当が 10 回に 8 回入った幅です。過去の各回をそれより前のデータだけで予想し、当せん番号の予想配当と実際の配当のずれを集めて、その下位 10 % と上位 10 % を除いた幅を使います(古い回ほど軽く数えます)。モデルが上位に選ぶ番号は予想配当が高めに出やすいため、上位 100 位までの番号は別に集めたずれを使い、範囲が予想配当より下に寄ります。第3001回〜第7054回で確かめると、実際の配当が範囲に入ったのは標準モデル 79.2 %、構造モデル 78.3 %、ミニ 79.3 % でした。</li>
<li><b>期待値 円/口</b>: 200 円の 1 口で戻ると見込める額。予想配当 × 1/1,000(ミニは × 1/100)で、どの番号も当たる確率は同じなので、この値が 200 円を超えることはふつうありません。</li>
<li><b>×1.42 (直近の重み)</b>: 「直近の出目も考慮する(ベイズ)」をオンにしたとき、予想配当の横に表示します。最近よく出た数字ほど大きくなる重みで、順位は「期待値 × この重み」の順です。期待値は正直な値のままです。最近の出目で当たりやすくなるわけではありません(バックテストの「直近の出目のみ」を参照)。</li>
<li><b>型</b>: 番号の形です。AAB(2 つが同じ)、ゾロ目(3 つとも同じ)、連番(123 や 321 のように続く数字)、日付型(月日として読める番号)、全部違う、など。</li>
<li><b>除外する番号の型</b>: チェックした型の番号を候補から外します。日付型・連番・ゾロ目は買う人が多く、配当が低くなりがちです。</li>
<li><b>番号を調べる</b>(Alt+N): 自分の番号を 3 桁(ストレート)か 2 桁(ミニ)で入れて Enter を押すと、全 1,000 通り(ミニは 100 通り)の中の順位、予想配当とその範囲、型、期待値を表示します。</li>
<li>予想回号がすでに抽せん済みの回のときは、見出しの下にその回の当せん番号を表示します。順位はその後の回も含む全データから学んでいます。</li>
<li>下の文は、同じ選び方で過去の回(第501回以降)に毎回 10 口買っていたら、使った金額の何 % が戻ったかを示します。</li>
</ul>
<h3>標準モデルと構造モデル(オプション)</h3>
<p><b>標準モデル</b>は番号ごとの過去の配当を、同じ型の平均に寄せて見積もります。<b>構造モデル</b>は当せん口数を「誰が買うか」(数字の組、並び、下 2 桁)に分けて見積もります。第501回〜第7054回を 1 回ずつ、それより前のデータだけで予想して照合すると、毎回 10 口の払戻率は標準モデルで 54.0 %、構造モデルで 60.0 %、数字を選ばずに買った場合の理論値は 45.0 % でした。ミニ(下 2 桁、毎回 5 口)は 56.6 % です。</p>
<h3>バックテスト / データ診断</h3>
<ul>
<li><b>バックテスト(ストレート・ミニ)</b>: 各回の予想をその回より前のデータだけで行い、実際の当せん番号と照合した結果です。的中数、購入金額、払戻金額、払戻率、的中時の平均配当を、「直近の出目のみ」で選んだ場合と、一様に買った場合の理論値と並べます。</li>
<li><b>運の幅</b>: 「的中数の運だけで、この期間の払戻率は約 ±N ポイント動きます」は、当たった回数の偶然だけで払戻率がどれだけ変わりうるかの目安(2 標準偏差)です。数ポイントの差は運の範囲です。</li>
<li><b>番号の型ごとの実績</b>: 型ごとの平均配当と、一様に買った場合の払戻率です。</li>
<li><b>抽せんの偏り診断</b>: 位ごとの数字の出現回数をカイ二乗検定で調べます。賭けに使えるほどの偏りはありません。</li>
<li><b>グラフ...</b>: 回ごとの払戻率の累計の推移です。</li>
</ul>
<h3>メイン画面のグラフ</h3>
<p>直近 100 回で各数字が出た回数です。百の位・十の位・一の位のチェックで、足し合わせる位を選びます。出現回数の多い数字が次に出やすいわけではありません。</p>
<h3>データとファイル</h3>
<p>「データ取り込み」で公式の当せん番号 CSV を取得し、取り込んだ回を保存します。「ﾌｧｲﾙ」メニューから CSV ファイルを取り込むことも、直前の取り込みを元に戻すこともできます。</p>
<p><b>未取込の結果</b>: NUMBERS3 は月曜から金曜の 18:45 (日本時間) に抽せんされます (12 月 31 日〜1 月 3 日は休み)。データの最新回のあとに抽せんされたはずの回数を、ネットに接続せずに数えて表示します。</p>
<p><b>答え合わせ</b>: 取り込んだ新しい回 (最大 10 回) について、その回の前までのデータで予想した場合の当せん番号の順位 (1,000 通り中) と、予想の 10 点を毎回買った場合の購入金額・払戻金額を表示します。各回の順位は最新当せん番号の「予想順位」の列にあります。</p>
<p>データのフォルダ: %1<br>設定ファイル: %2</p>
<h3>キーボード</h3>
<p>F1 このヘルプ、F10 メニュー、Shift+F10 または Menu キーで右クリックのメニュー、Ctrl+C で予想結果のコピー、Esc で閉じる。</p>
)");
    return html.arg(dataFolder.toHtmlEscaped(), settingsFile.toHtmlEscaped());
}

HelpWindow::HelpWindow(const QString& html, QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("使い方"));
    setFont(theme::DialogFont());
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("helpText"));
    text_->setAccessibleName(QStringLiteral("使い方"));
    text_->setOpenLinks(false);
    // Read-only text with a caret: a screen reader reads it line by line, the keyboard selects.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setTabChangesFocus(true);
    text_->setHtml(painting::KeepWordsWholeInHtml(html));  // no line breaks inside a word
    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addWidget(closeButton_, 0, Qt::AlignRight);
    resize(theme::DialogUnits(420), theme::DialogUnits(340));
    text_->setFocus();
}

}  // namespace tessimo
