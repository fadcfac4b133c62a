<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>vorlath::AboutWindow</name>
    <message>
        <source>  1.通过并口控制CNC三轴雕刻机</source>
        <translation>  1.3-axis CNC via parallel port</translation>
    </message>
    <message>
        <source>  2.三轴联动</source>
        <translation>  2.Linked 3-axis motion</translation>
    </message>
    <message>
        <source>  3.手动控制</source>
        <translation>  3.Manual control</translation>
    </message>
    <message>
        <source>  4.读取标准G-Code代码，目前可</source>
        <translation>  4.Reads standard G-code; knows</translation>
    </message>
    <message>
        <source>   以识别：G0，G1指令；X，Y，Z</source>
        <translation>   the G0, G1 words and X, Y, Z</translation>
    </message>
    <message>
        <source>   参数，单位为mm。</source>
        <translation>   in mm.</translation>
    </message>
    <message>
        <source>  手册：源代码目录中的README.md</source>
        <translation>  Manual: README.md (sources)</translation>
    </message>
    <message>
        <source>  帮助：菜单 帮助 → 帮助</source>
        <translation>  Help: menu Help → Help</translation>
    </message>
    <message>
        <source>  报告问题：见帮助页“报告问题”</source>
        <translation>  Problems: see the Help page</translation>
    </message>
    <message>
        <source>关于Vorlath</source>
        <translation>About Vorlath</translation>
    </message>
    <message>
        <source>版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>本软件按现状提供，不附带任何明示或默示的担保。运行前请核对机床接线与端口设置；因使用本软件造成的损失，作者不承担责任。</source>
        <translation>This software is provided as is, without any warranty, express or implied. Check the machine wiring and port settings before running; the author is not liable for any loss from its use.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>支持作者</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>版本：1.0.0</source>
        <translation>Version: 1.0.0</translation>
    </message>
</context>
<context>
    <name>vorlath::BacklashSettingsPage</name>
    <message>
        <source>%1 反向间隙 (mm)：</source>
        <translation>%1 backlash (mm):</translation>
    </message>
    <message>
        <source>轴每次反向时先走这段距离的补偿步，不计入位置和显示。空或 0：不补偿。
测量：把百分表顶在该轴上，在端口测试的往返测试里以 1 mm 的行程往返几次；指针每次摆动比 1 mm 少的量就是间隙（说明见 README）。</source>
        <translation>At every reversal the axis first makes take-up steps for this distance, counted neither in the position nor in the readouts. Empty or 0: no compensation.
To measure: put a dial indicator against the axis and run the port test&apos;s shuttle test on it a few times with a 1 mm length; what each swing of the needle falls short of 1 mm is the play (see the README).</translation>
    </message>
    <message>
        <source>反向间隙</source>
        <translation>Backlash</translation>
    </message>
    <message>
        <source>%1 反向间隙应是 0 到 10 mm 之间的数：%2</source>
        <translation>%1 backlash must be a number from 0 to 10 mm: %2</translation>
    </message>
</context>
<context>
    <name>vorlath::CheckWarnings</name>
    <message>
        <source>注释中的词会被执行</source>
        <translation>words in a comment are executed</translation>
    </message>
    <message>
        <source>坐标不是数字，按 0 执行</source>
        <translation>coordinate is not a number, runs as 0</translation>
    </message>
    <message>
        <source>圆弧按直线切削</source>
        <translation>arc cut as a straight line</translation>
    </message>
    <message>
        <source>英制（G20）被忽略，按毫米执行</source>
        <translation>inches (G20) ignored, runs in millimetres</translation>
    </message>
    <message>
        <source>相对坐标（G91）被忽略，按绝对坐标执行</source>
        <translation>relative (G91) ignored, runs as absolute</translation>
    </message>
    <message>
        <source>G92 不设偏移，其坐标会被移动</source>
        <translation>G92 sets no offset, its coordinates are moved to</translation>
    </message>
    <message>
        <source>回零被忽略，单独的轴字按 0 移动</source>
        <translation>homing ignored, a bare axis word moves to 0</translation>
    </message>
    <message>
        <source>固定循环不抬刀，刀具停在深处</source>
        <translation>canned cycle does not retract, the tool stays deep</translation>
    </message>
    <message>
        <source>此 G 代码被当作 G0 或 G1 执行</source>
        <translation>this G code runs as G0 or G1</translation>
    </message>
    <message>
        <source>此 M 代码既不结束也不暂停程序</source>
        <translation>this M code neither ends nor pauses the program</translation>
    </message>
    <message>
        <source>小写的词被忽略</source>
        <translation>lower-case words are ignored</translation>
    </message>
    <message>
        <source>不支持的代码，不按其含义执行</source>
        <translation>unsupported code, not run as meant</translation>
    </message>
    <message>
        <source>程序没有 M2，运行到文件末尾</source>
        <translation>no M2, runs to the end of the file</translation>
    </message>
    <message>
        <source>F 进给被忽略，速度取自设置</source>
        <translation>F feed ignored, speeds come from the settings</translation>
    </message>
    <message>
        <source>主轴和换刀指令被忽略</source>
        <translation>spindle and tool change ignored</translation>
    </message>
    <message>
        <source>M3/M4 打开、M5 关闭主轴/激光输出引脚</source>
        <translation>M3/M4 switch the spindle/laser output pin on, M5 off</translation>
    </message>
    <message>
        <source>换刀：运行在此停下，换刀后继续</source>
        <translation>Tool change: the run stops here and goes on after the change</translation>
    </message>
</context>
<context>
    <name>vorlath::HelpPage</name>
    <message>
        <source>qrc:/vorlath/support.html</source>
        <translation>qrc:/vorlath/support_en.html</translation>
    </message>
</context>
<context>
    <name>vorlath::HelpWindow</name>
    <message>
        <source>Vorlath 帮助</source>
        <translation>Vorlath help</translation>
    </message>
</context>
<context>
    <name>vorlath::ImportDialog</name>
    <message>
        <source>保留</source>
        <translation>kept</translation>
    </message>
    <message>
        <source>转换</source>
        <translation>converted</translation>
    </message>
    <message>
        <source>丢弃</source>
        <translation>dropped</translation>
    </message>
    <message>
        <source>拒绝</source>
        <translation>refused</translation>
    </message>
    <message>
        <source>G代码 (%1)</source>
        <translation>G-code (%1)</translation>
    </message>
    <message>
        <source>导入G代码</source>
        <translation>Import G-code</translation>
    </message>
    <message>
        <source>源文件：</source>
        <translation>Source: </translation>
    </message>
    <message>
        <source>弦公差：</source>
        <translation>Chord tolerance:</translation>
    </message>
    <message>
        <source>毫米</source>
        <translation>millimetres</translation>
    </message>
    <message>
        <source>英寸</source>
        <translation>inches</translation>
    </message>
    <message>
        <source>未注明G20/G21时的单位：</source>
        <translation>Units without G20/G21:</translation>
    </message>
    <message>
        <source>刀具开关用Z高度表示（激光、笔）</source>
        <translation>Tool on/off as Z heights (laser, pen)</translation>
    </message>
    <message>
        <source>抬刀Z：</source>
        <translation>Tool up Z:</translation>
    </message>
    <message>
        <source>落刀Z：</source>
        <translation>Tool down Z:</translation>
    </message>
    <message>
        <source>浏览…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>保存为：</source>
        <translation>Save as:</translation>
    </message>
    <message>
        <source>保存并打开</source>
        <translation>Save and open</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>无法读取：</source>
        <translation>Cannot read: </translation>
    </message>
    <message>
        <source>抬刀Z必须高于落刀Z。</source>
        <translation>Tool up Z must be above tool down Z.</translation>
    </message>
    <message>
        <source>拒绝：第%1行：%2

</source>
        <translation>Refused: line %1: %2

</translation>
    </message>
    <message>
        <source>源文件 %1 行，程序 %2 行；保留 %3，转换 %4，丢弃 %5；弦公差 %6 mm
</source>
        <translation>Source %1 lines, program %2 lines; kept %3, converted %4, dropped %5; chord tolerance %6 mm
</translation>
    </message>
    <message>
        <source>范围：X %1 … %2，Y %3 … %4，Z %5 … %6 mm
</source>
        <translation>Extents: X %1 … %2, Y %3 … %4, Z %5 … %6 mm
</translation>
    </message>
    <message>
        <source>全文</source>
        <translation>whole file</translation>
    </message>
    <message>
        <source>第%1行</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>%1 %2：%3
</source>
        <translation>%1 %2: %3
</translation>
    </message>
    <message>
        <source>未保存：</source>
        <translation>Not saved: </translation>
    </message>
    <message>
        <source>未保存：第%1行：%2</source>
        <translation>Not saved: line %1: %2</translation>
    </message>
    <message>
        <source>替换文件</source>
        <translation>Replace file</translation>
    </message>
    <message>
        <source>%1 已存在。
要用转换后的程序替换它吗？</source>
        <translation>%1 already exists.
Replace it with the converted program?</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>不替换</source>
        <translation>Keep it</translation>
    </message>
    <message>
        <source>未保存：%1 已存在，未替换。</source>
        <translation>Not saved: %1 exists and was not replaced.</translation>
    </message>
    <message>
        <source>保留M3/M5（机床有主轴/激光输出引脚）</source>
        <translation>Keep M3/M5 (the machine has a spindle/laser output pin)</translation>
    </message>
</context>
<context>
    <name>vorlath::ImportNotes</name>
    <message>
        <source>在程序结束之后</source>
        <translation>after the program end</translation>
    </message>
    <message>
        <source>#&lt;%1&gt; = %2</source>
        <translation>#&lt;%1&gt; = %2</translation>
    </message>
    <message>
        <source>注释</source>
        <translation>comment</translation>
    </message>
    <message>
        <source>% 行</source>
        <translation>% line</translation>
    </message>
    <message>
        <source>$ 行</source>
        <translation>$ line</translation>
    </message>
    <message>
        <source>状态查询“?”</source>
        <translation>status query &apos;?&apos;</translation>
    </message>
    <message>
        <source>1 行</source>
        <translation>1 line</translation>
    </message>
    <message>
        <source>%1 行</source>
        <translation>%1 lines</translation>
    </message>
    <message>
        <source>空行</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>%1：不保留进给（只有两种速度）</source>
        <translation>%1: feed not kept (two speeds)</translation>
    </message>
    <message>
        <source>G20：英寸</source>
        <translation>G20: inches</translation>
    </message>
    <message>
        <source>G21：毫米</source>
        <translation>G21: millimetres</translation>
    </message>
    <message>
        <source>%1：不保留暂停时间</source>
        <translation>%1: dwell not kept</translation>
    </message>
    <message>
        <source>%1：无需处理</source>
        <translation>%1: nothing to do</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>%1：程序结束</source>
        <translation>%1: program end</translation>
    </message>
    <message>
        <source>G92.1：清除偏移</source>
        <translation>G92.1: offsets cleared</translation>
    </message>
    <message>
        <source>G92：偏移 X%1 Y%2 Z%3 mm</source>
        <translation>G92: offsets X%1 Y%2 Z%3 mm</translation>
    </message>
    <message>
        <source>%1：回到原点，先将Z抬到 %2</source>
        <translation>%1: to the origin, Z up to %2 first</translation>
    </message>
    <message>
        <source>%1：经过中间点回到原点，先将Z抬到 %2</source>
        <translation>%1: through the intermediate point to the origin, Z up to %2 first</translation>
    </message>
    <message>
        <source>G80：取消循环</source>
        <translation>G80: cycle off</translation>
    </message>
    <message>
        <source>设定运动方式</source>
        <translation>motion mode set</translation>
    </message>
    <message>
        <source>%1 圆弧转为弦线</source>
        <translation>%1 arc as chords</translation>
    </message>
    <message>
        <source>%1 钻孔循环</source>
        <translation>%1 drilling cycle</translation>
    </message>
    <message>
        <source>不保留暂停 P%1</source>
        <translation>dwell P%1 not kept</translation>
    </message>
    <message>
        <source>%1：不保留主轴转速</source>
        <translation>%1: spindle speed not kept</translation>
    </message>
    <message>
        <source>%1：不保留冷却液</source>
        <translation>%1: coolant not kept</translation>
    </message>
    <message>
        <source>%1：刀具状态不变</source>
        <translation>%1: tool state unchanged</translation>
    </message>
    <message>
        <source>%1：刀具开，下一次切削时Z到 %2</source>
        <translation>%1: tool on, Z to %2 at the next cut</translation>
    </message>
    <message>
        <source>%1：刀具关，Z到 %2</source>
        <translation>%1: tool off, Z to %2</translation>
    </message>
    <message>
        <source>%1：第一次切削前开刀具，丢弃</source>
        <translation>%1: tool on before the first cut, dropped</translation>
    </message>
    <message>
        <source>%1：第一次切削前关刀具，丢弃</source>
        <translation>%1: tool off before the first cut, dropped</translation>
    </message>
    <message>
        <source>%1：最后一次切削后关刀具，丢弃</source>
        <translation>%1: tool off after the last cut, dropped</translation>
    </message>
    <message>
        <source>%1：切削之间关刀具且Z已抬起，刀具保持运转</source>
        <translation>%1: tool off between cuts with Z lifted, left running</translation>
    </message>
    <message>
        <source>%1：再次开刀具，丢弃</source>
        <translation>%1: tool on again, dropped</translation>
    </message>
    <message>
        <source>%1 暂停在第一次移动之前，丢弃</source>
        <translation>%1 pause before the first move, dropped</translation>
    </message>
    <message>
        <source>%1 暂停在最后一次移动之后，丢弃</source>
        <translation>%1 pause after the last move, dropped</translation>
    </message>
    <message>
        <source>%1 换刀在第一次移动之前，丢弃</source>
        <translation>%1 tool change before the first move, dropped</translation>
    </message>
    <message>
        <source>%1 换刀在最后一次移动之后，丢弃</source>
        <translation>%1 tool change after the last move, dropped</translation>
    </message>
    <message>
        <source>%1：XY平面（G17）的圆弧只用I和J，忽略</source>
        <translation>%1: arcs in the XY plane (G17) use I and J only, ignored</translation>
    </message>
    <message>
        <source>%1：刀具长度补偿按无补偿处理（Z零点设在刀尖）</source>
        <translation>%1: tool length offset read as none (Z zero is set at the tool tip)</translation>
    </message>
    <message>
        <source>%1 未注明G98或G99：按G98处理（退回到起始Z与R中较高者）</source>
        <translation>%1 without G98 or G99: read as G98 (back to the higher of the start Z and R)</translation>
    </message>
    <message>
        <source>%1：丢弃路径控制（控制器在每个拐角都停下）</source>
        <translation>%1: path control dropped (the controller stops at every corner)</translation>
    </message>
    <message>
        <source>%1：丢弃电机使能/释放（本机没有使能线）</source>
        <translation>%1: motor enable/disable dropped (this machine has no enable line)</translation>
    </message>
    <message>
        <source>%1：刀具开后未移动即关：在该点打点，Z下到 %2 再抬回 %3</source>
        <translation>%1: tool off with no move since it went on: the point is marked, Z down to %2 and back up to %3</translation>
    </message>
    <message>
        <source>%1：Z不变，丢弃</source>
        <translation>%1: leaves Z where it is, dropped</translation>
    </message>
    <message>
        <source>没有M2或M30：已添加M2</source>
        <translation>no M2 or M30: M2 added</translation>
    </message>
    <message>
        <source>未注明G20或G21：按英寸读</source>
        <translation>no G20 or G21: read as inches</translation>
    </message>
    <message>
        <source>未注明G20或G21：按毫米读</source>
        <translation>no G20 or G21: read as millimetres</translation>
    </message>
    <message>
        <source>刀具从X0 Y0 Z0开始；X/Y移动前先抬Z，移动后再落Z；圆弧和斜线的误差在 %1 mm以内</source>
        <translation>tool starts at X0 Y0 Z0; Z rises before X/Y travel and falls after it; arcs and ramps within %1 mm</translation>
    </message>
    <message>
        <source>注释“(”没有闭合</source>
        <translation>comment &apos;(&apos; is not closed</translation>
    </message>
    <message>
        <source>注释之外有意外的字节 %1</source>
        <translation>unexpected byte %1 outside a comment</translation>
    </message>
    <message>
        <source>不支持O字（子程序、循环、条件）</source>
        <translation>O words (subroutines, loops, conditions) are not supported</translation>
    </message>
    <message>
        <source>意外的字符“%1”</source>
        <translation>unexpected character &apos;%1&apos;</translation>
    </message>
    <message>
        <source>参数 #&lt;%1&gt; 不在赋值或字中</source>
        <translation>parameter #&lt;%1&gt; outside an assignment or a word</translation>
    </message>
    <message>
        <source>不支持编号参数（#1）；请用 #&lt;名称&gt;</source>
        <translation>numbered parameters (#1) are not supported; use #&lt;name&gt;</translation>
    </message>
    <message>
        <source>参数名 #&lt;...&gt; 没有闭合或为空</source>
        <translation>parameter name #&lt;...&gt; is not closed or empty</translation>
    </message>
    <message>
        <source>#&lt;%1&gt; 在赋值之前被使用</source>
        <translation>#&lt;%1&gt; is used before it is set</translation>
    </message>
    <message>
        <source>不支持表达式和函数（%1）</source>
        <translation>expressions and functions are not supported (%1)</translation>
    </message>
    <message>
        <source>%1 后面没有数字</source>
        <translation>%1 without a number</translation>
    </message>
    <message>
        <source>%1 的数字太大</source>
        <translation>%1 number is too large</translation>
    </message>
    <message>
        <source>程序段跳过“/”取决于机床开关</source>
        <translation>block delete &apos;/&apos; depends on a machine switch</translation>
    </message>
    <message>
        <source>%1 是本机没有的轴</source>
        <translation>%1 is an axis this machine does not have</translation>
    </message>
    <message>
        <source>%1（刀具半径）需要刀具半径补偿</source>
        <translation>%1 (cutter radius) needs cutter compensation</translation>
    </message>
    <message>
        <source>%1（挤出机）属于3D打印机</source>
        <translation>%1 (extruder) belongs to 3D printers</translation>
    </message>
    <message>
        <source>不支持 %1</source>
        <translation>%1 is not supported</translation>
    </message>
    <message>
        <source>一行中有两个 %1 字</source>
        <translation>two %1 words on one line</translation>
    </message>
    <message>
        <source>程序开关刀具但从不移动Z（激光或笔式程序）；请给出抬刀和落刀的Z高度再转换</source>
        <translation>the program switches a tool on but never moves Z (a laser or pen program); give tool-up and tool-down Z heights to convert it</translation>
    </message>
    <message>
        <source>一行中有两个运动G字</source>
        <translation>two motion G words on one line</translation>
    </message>
    <message>
        <source>一行中有两个G字都使用坐标字</source>
        <translation>two G words on one line both use the axis words</translation>
    </message>
    <message>
        <source>用抬刀/落刀Z高度转换的程序中有移动Z的Z字</source>
        <translation>Z word in a program converted with tool-up/down heights</translation>
    </message>
    <message>
        <source>%1 字在这一行中没有被任何指令使用</source>
        <translation>%1 word is not used by anything on this line</translation>
    </message>
    <message>
        <source>%1 刀具半径补偿取决于刀具半径</source>
        <translation>%1 cutter compensation depends on the tool&apos;s radius</translation>
    </message>
    <message>
        <source>%1 刀具长度补偿来自本机没有的刀具表</source>
        <translation>%1 tool length offset comes from a tool table this machine does not have</translation>
    </message>
    <message>
        <source>%1 机床坐标对程序未知</source>
        <translation>%1 machine coordinates are not known to the program</translation>
    </message>
    <message>
        <source>%1 工件坐标系对程序未知（只有G54）</source>
        <translation>%1 work offset is not known to the program (G54 is the only one)</translation>
    </message>
    <message>
        <source>G92 没有坐标字</source>
        <translation>G92 without axis words</translation>
    </message>
    <message>
        <source>有坐标但没有运动方式（G0、G1……）</source>
        <translation>coordinates without a motion mode (G0, G1, ...)</translation>
    </message>
    <message>
        <source>%1 平面（%2）中的圆弧：只能转换XY平面（G17）中的圆弧</source>
        <translation>arc in the %1 plane (%2): only arcs in the XY plane (G17) can be converted</translation>
    </message>
    <message>
        <source>%1 需要I/J或R之一</source>
        <translation>%1 needs either I/J or R</translation>
    </message>
    <message>
        <source>%1 的P（圈数）必须是1或以上的整数</source>
        <translation>%1 P (turns) must be a whole number of 1 or more</translation>
    </message>
    <message>
        <source>%1 用R不能画整圆</source>
        <translation>%1 with R cannot make a full circle</translation>
    </message>
    <message>
        <source>%1 的半径R小于到终点距离的一半</source>
        <translation>%1 radius R is shorter than half the distance to the end point</translation>
    </message>
    <message>
        <source>%1 钻孔需要Z移动</source>
        <translation>%1 drilling needs Z moves</translation>
    </message>
    <message>
        <source>%1 钻孔不在XY平面（G17）中</source>
        <translation>%1 drilling outside the XY plane (G17)</translation>
    </message>
    <message>
        <source>%1 需要Z和R</source>
        <translation>%1 needs Z and R</translation>
    </message>
    <message>
        <source>%1 需要Q</source>
        <translation>%1 needs Q</translation>
    </message>
    <message>
        <source>%1 的L（重复次数）必须是1到10000的整数</source>
        <translation>%1 L (repeats) must be a whole number from 1 to 10000</translation>
    </message>
    <message>
        <source>%1 在切削之间关刀具而不抬Z；请给出抬刀和落刀的Z高度再转换</source>
        <translation>%1 switches the tool off between cuts without lifting Z; give tool-up and tool-down Z heights to convert it</translation>
    </message>
    <message>
        <source>%1 在切削之间开刀具；请给出抬刀和落刀的Z高度再转换</source>
        <translation>%1 switches the tool on between cuts; give tool-up and tool-down Z heights to convert it</translation>
    </message>
    <message>
        <source>M300 需要S30（落笔）、S50（抬笔）或S255（关舵机）</source>
        <translation>M300 needs S30 (pen down), S50 (pen up) or S255 (servo off)</translation>
    </message>
    <message>
        <source>%1 超出 ±%2 mm 的范围</source>
        <translation>%1 leaves the range of +-%2 mm</translation>
    </message>
    <message>
        <source>程序将超过 %1 行</source>
        <translation>the program would exceed %1 lines</translation>
    </message>
    <message>
        <source>Z方向 %1 mm 的斜线需要超过 %2 段</source>
        <translation>a ramp of %1 mm in Z would need more than %2 pieces</translation>
    </message>
    <message>
        <source>圆弧半径为0</source>
        <translation>arc of radius 0</translation>
    </message>
    <message>
        <source>圆弧半径 %1 mm 超过 %2 mm</source>
        <translation>arc radius %1 mm is beyond %2 mm</translation>
    </message>
    <message>
        <source>终点不在圆弧上：起点半径 %1 mm，终点半径 %2 mm</source>
        <translation>end point is not on the arc: radius %1 mm at the start, %2 mm at the end</translation>
    </message>
    <message>
        <source>在 %2 mm 公差下圆弧需要 %1 条弦，超过 %3</source>
        <translation>arc would need %1 chords at a tolerance of %2 mm, more than %3</translation>
    </message>
    <message>
        <source>孔底Z不低于R</source>
        <translation>the hole&apos;s bottom Z is not below R</translation>
    </message>
    <message>
        <source>啄钻循环需要大于0的Q</source>
        <translation>a pecking cycle needs a Q above 0</translation>
    </message>
    <message>
        <source>该孔需要超过 %1 次啄钻</source>
        <translation>the hole would need more than %1 pecks</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>%1：写为 %2（输出引脚）</source>
        <translation>%1: written as %2 (output pin)</translation>
    </message>
    <message>
        <source>%1：程序暂停，保留（机床在这里暂停）</source>
        <translation>%1: program pause, kept (the machine pauses there)</translation>
    </message>
    <message>
        <source>刀具高度 %1 和 %2 mm 在程序中是同一个Z（0.0001 mm）：刀具会在切削深度移动</source>
        <translation>tool heights %1 and %2 mm are one Z of the program (0.0001 mm): the tool would travel at cutting depth</translation>
    </message>
    <message>
        <source>另有 %1 行与第 %2 行的说明相同，最后一行是第 %3 行</source>
        <translation>%1 more lines noted as line %2 is, the last line %3</translation>
    </message>
    <message>
        <source>%1 暂停在程序中间：请在机床设置 → 暂停 中打开程序暂停（M0）</source>
        <translation>%1 pause in mid-program: turn on program pauses (M0) in machine settings → 暂停</translation>
    </message>
    <message>
        <source>%1 换刀在程序中间：请在机床设置 → 换刀 中打开换刀（M6）</source>
        <translation>%1 tool change in mid-program: turn on tool change (M6) in machine settings → 换刀</translation>
    </message>
    <message>
        <source>%1：换刀，写为 %2（机床在这里停下）</source>
        <translation>%1: tool change, written as %2 (the machine stops there)</translation>
    </message>
    <message>
        <source>%1：选定刀具，与下一个 M6 一起写出</source>
        <translation>%1: tool chosen, written with the next M6</translation>
    </message>
    <message>
        <source>保留提示信息（显示给操作员）</source>
        <translation>message kept (shown to the operator)</translation>
    </message>
    <message>
        <source>不保留提示信息：控制器会执行其中的词（X、Y、Z，或带数字的G、M、T）</source>
        <translation>message not kept: the controller would act on a word in it (X, Y, Z, or G, M or T with a number)</translation>
    </message>
    <message>
        <source>%1：刀具号必须是0到99999的整数</source>
        <translation>%1: a tool number is a whole number from 0 to 99999</translation>
    </message>
</context>
<context>
    <name>vorlath::IoSettingsPage</name>
    <message>
        <source>输入/输出</source>
        <translation>Inputs/outputs</translation>
    </message>
    <message>
        <source>输入引脚</source>
        <translation>Input pins</translation>
    </message>
    <message>
        <source>引脚 %1</source>
        <translation>Pin %1</translation>
    </message>
    <message>
        <source>反相</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>主轴/激光输出</source>
        <translation>Spindle/laser output</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>不反相：引脚为高电平时有效。
同一开关可作一个轴的原点和限位。</source>
        <translation>Not inverted: active while the pin is high.
One switch can be the home and limit of one axis.</translation>
    </message>
    <message>
        <source>回零</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>搜索速度</source>
        <translation>Search speed</translation>
    </message>
    <message>
        <source>锁定速度</source>
        <translation>Latch speed</translation>
    </message>
    <message>
        <source>退回距离</source>
        <translation>Back-off</translation>
    </message>
    <message>
        <source>顺序</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>轴</source>
        <translation>Axis</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>原点偏移</source>
        <translation>Home offset</translation>
    </message>
    <message>
        <source>最大行程</source>
        <translation>Max travel</translation>
    </message>
    <message>
        <source>负向</source>
        <translation>Negative</translation>
    </message>
    <message>
        <source>正向</source>
        <translation>Positive</translation>
    </message>
    <message>
        <source>对刀</source>
        <translation>Touch off Z</translation>
    </message>
    <message>
        <source>不二次探测</source>
        <translation>No second probe</translation>
    </message>
    <message>
        <source>探测速度</source>
        <translation>Probe speed</translation>
    </message>
    <message>
        <source>二次探测速度</source>
        <translation>Second probe speed</translation>
    </message>
    <message>
        <source>最大探测行程</source>
        <translation>Probe travel</translation>
    </message>
    <message>
        <source>对刀块厚度</source>
        <translation>Plate thickness</translation>
    </message>
    <message>
        <source>抬起距离</source>
        <translation>Retract</translation>
    </message>
    <message>
        <source>引脚 %1 和引脚 %2 的用途相同</source>
        <translation>Pins %1 and %2 have the same use</translation>
    </message>
    <message>
        <source>回零顺序只能由 X、Y、Z 组成，每个轴最多一次</source>
        <translation>The homing order holds only X, Y and Z, each at most once</translation>
    </message>
    <message>
        <source>回零和探测的速度必须大于 0</source>
        <translation>Homing and probe speeds must be above 0</translation>
    </message>
    <message>
        <source>输出引脚 %1 已被%2轴使用</source>
        <translation>Output pin %1 is used by axis %2</translation>
    </message>
</context>
<context>
    <name>vorlath::KeptPositionOffer</name>
    <message>
        <source>上次位置 X%1 Y%2 Z%3：机床未移动？</source>
        <translation>Last position X%1 Y%2 Z%3: machine not moved?</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>从零开始</source>
        <translation>Start from zero</translation>
    </message>
    <message>
        <source>确认位置</source>
        <translation>Confirm position</translation>
    </message>
    <message>
        <source>机床位置已知？</source>
        <translation>Is the machine&apos;s position known?</translation>
    </message>
    <message>
        <source>回零会找到机床的位置。只有确定机床就在读数所示的位置时才选“是”。</source>
        <translation>Homing finds the machine&apos;s position. Choose “Yes” only when you are sure the machine stands where the readouts say.</translation>
    </message>
    <message>
        <source>只有确定机床就在读数所示的位置时才选“是”。</source>
        <translation>Choose “Yes” only when you are sure the machine stands where the readouts say.</translation>
    </message>
</context>
<context>
    <name>vorlath::LanguageMenu</name>
    <message>
        <source>界面语言 / Language</source>
        <translation>Language / 界面语言</translation>
    </message>
    <message>
        <source>选择界面语言。新的语言在下次启动时生效。
Choose the interface language. It applies from the next start.</source>
        <translation>Choose the interface language. It applies from the next start.
选择界面语言。新的语言在下次启动时生效。</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>无法保存选择：%1</source>
        <translation>Could not save the choice: %1</translation>
    </message>
</context>
<context>
    <name>vorlath::MachineSettingsDialog</name>
    <message>
        <source>机床设置</source>
        <translation>Machine settings</translation>
    </message>
    <message>
        <source>保存后，在“端口设置”窗口按“应用”生效。</source>
        <translation>After saving, press “Apply” in the “Port settings” window to put the values in force.</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>未保存：CNC.ini 还没有端口设置。请先在“端口设置”窗口填写各栏（或按“从示例设置开始”），再保存。</source>
        <translation>Not saved: CNC.ini has no port settings yet. Fill in the fields of the “Port settings” window (or start from the sample settings) first, then save.</translation>
    </message>
    <message>
        <source>未保存：CNC.ini 还没有端口设置，而“端口设置”窗口中的%1不是数字。</source>
        <translation>Not saved: CNC.ini has no port settings yet, and %1 in the “Port settings” window is not a number.</translation>
    </message>
</context>
<context>
    <name>vorlath::MainWindow</name>
    <message>
        <source>此处可以直接输入G代码，按回车键即运行</source>
        <translation>Type a G-code line here; Enter runs it</translation>
    </message>
    <message>
        <source>按此键即运行G代码</source>
        <translation>Runs the G-code program</translation>
    </message>
    <message>
        <source>端口 %1 (0x%2)</source>
        <translation>Port %1 (0x%2)</translation>
    </message>
    <message>
        <source>：并口 </source>
        <translation>: parallel port </translation>
    </message>
    <message>
        <source>：直接 I/O</source>
        <translation>: direct I/O</translation>
    </message>
    <message>
        <source>：模拟端口（不驱动硬件）</source>
        <translation>: simulated port (drives no hardware)</translation>
    </message>
    <message>
        <source>：无端口</source>
        <translation>: no port</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>open a file</translation>
    </message>
    <message>
        <source>运动进行中：请等它结束，或按急停（Esc）</source>
        <translation>Motion under way: wait for it to end, or press Halt (Esc)</translation>
    </message>
    <message>
        <source>急停：运动已在当前一步停下</source>
        <translation>Halt: the motion stopped at the current step</translation>
    </message>
    <message>
        <source>端口地址为 0：不输出到任何端口</source>
        <translation>Port address 0: no output to any port</translation>
    </message>
    <message>
        <source>支持作者</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>X轴</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y轴</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Z轴</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>单位：mm</source>
        <translation>Unit:mm</translation>
    </message>
    <message>
        <source>全部清零</source>
        <translation>Zero all</translation>
    </message>
    <message>
        <source>只把三个读数显示改为 0.0000，机床位置和程序坐标不变：
之后“回原点”不移动，下一次点动又显示原来的计数</source>
        <translation>Only sets the three readouts to 0.0000; the machine position and program coordinates stay:
Origin then does not move, and the next jog shows the old count again</translation>
    </message>
    <message>
        <source>单步距离：</source>
        <translation>Step:</translation>
    </message>
    <message>
        <source>键盘控制</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>勾选后用键盘点动：←/→ X轴，↑/↓ Y轴，PgUp/PgDn Z轴</source>
        <translation>When ticked, jog with the keys: ←/→ X, ↑/↓ Y, PgUp/PgDn Z</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>回原点</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>急停</source>
        <translation>Halt</translation>
    </message>
    <message>
        <source>立即停止当前运动（Esc）</source>
        <translation>Stop the motion at once (Esc)</translation>
    </message>
    <message>
        <source>当前行：</source>
        <translation>Line:</translation>
    </message>
    <message>
        <source>显示比例:</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>行数：</source>
        <translation>Line#:</translation>
    </message>
    <message>
        <source>G代码比例:</source>
        <translation>Scale:</translation>
    </message>
    <message>
        <source>文件：</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>关闭文件</source>
        <translation>close the file</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>打开(&amp;O)</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>导入G代码…</source>
        <translation>&amp;Import G-code…</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom+</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom-</translation>
    </message>
    <message>
        <source>刷新(&amp;R)</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>选项(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>设置(&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>端口测试…</source>
        <translation>Port &amp;test…</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>界面语言 / Language…</source>
        <translation>&amp;Language / 界面语言…</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>打开G代码文件</source>
        <translation>Open a G-code file</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>端口设置</source>
        <translation>Port settings</translation>
    </message>
    <message>
        <source>BrimloVorlathV1.0      -Brimlo网络软件出品</source>
        <translation>BrimloVorlathV1.0      - Brimlo Network Software</translation>
    </message>
    <message>
        <source>设置已保存到 CNC.ini：按“应用”或下次打开设置窗口后生效</source>
        <translation>Settings saved to CNC.ini: they take effect with Apply or the next opening of the settings window</translation>
    </message>
    <message>
        <source>视图没有可设置的选项（缩放：工具条、滑块或滚轮）</source>
        <translation>The view has no settings (zoom: toolbar, slider or mouse wheel)</translation>
    </message>
    <message>
        <source>没有可保存的内容：G代码文件只读不改；设置在“设置”窗口中保存</source>
        <translation>Nothing to save: G-code files are only read; settings are saved in the Settings window</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>急停输入有效：禁止一切运动</source>
        <translation>E-stop input active: every motion is refused</translation>
    </message>
    <message>
        <source>限位开关已触发：程序不能开始，请先移开</source>
        <translation>A limit switch is tripped: the program cannot start, move off it first</translation>
    </message>
    <message>
        <source>机床(&amp;M)</source>
        <translation>&amp;Machine</translation>
    </message>
    <message>
        <source>回零</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>对刀</source>
        <translation>Touch off Z</translation>
    </message>
    <message>
        <source>确认位置</source>
        <translation>Confirm position</translation>
    </message>
    <message>
        <source>急停有效时禁止一切运动；限位触发时只能向离开开关的方向移动，程序不能开始；位置未知时请回零，或在机床菜单中确认位置</source>
        <translation>While the E-stop is active every motion is refused; while a limit is tripped only motion away from its switch is allowed and no program starts; when the position is unknown, home or confirm the position in the Machine menu</translation>
    </message>
    <message>
        <source>位置未知</source>
        <translation>Position unknown</translation>
    </message>
    <message>
        <source>回零完成</source>
        <translation>Homing done</translation>
    </message>
    <message>
        <source>回零被拒绝：%1轴没有设置原点开关</source>
        <translation>Homing refused: axis %1 has no home switch</translation>
    </message>
    <message>
        <source>回零被拒绝：%1轴的脉冲数不可用</source>
        <translation>Homing refused: axis %1 has no usable pulses per mm</translation>
    </message>
    <message>
        <source>回零停止：%1轴在最大行程内没有找到原点开关</source>
        <translation>Homing stopped: axis %1 found no home switch within its maximum travel</translation>
    </message>
    <message>
        <source>回零停止：%1轴退回最大行程后原点开关仍未断开</source>
        <translation>Homing stopped: the home switch of axis %1 stayed closed over its maximum travel</translation>
    </message>
    <message>
        <source>回零被中止</source>
        <translation>Homing aborted</translation>
    </message>
    <message>
        <source>对刀完成</source>
        <translation>Touch-off done</translation>
    </message>
    <message>
        <source>对刀被拒绝：没有设置探针输入</source>
        <translation>Touch-off refused: no probe input is set</translation>
    </message>
    <message>
        <source>探针已接通：请检查</source>
        <translation>Probe already in contact: please check</translation>
    </message>
    <message>
        <source>对刀被拒绝：Z轴的脉冲数不可用</source>
        <translation>Touch-off refused: Z has no usable pulses per mm</translation>
    </message>
    <message>
        <source>对刀停止：在设定行程内没有接触到对刀块</source>
        <translation>Touch-off stopped: no contact with the plate within the set travel</translation>
    </message>
    <message>
        <source>对刀被中止</source>
        <translation>Touch-off aborted</translation>
    </message>
    <message>
        <source>急停输入：运动已停止，输出已关闭</source>
        <translation>E-stop input: motion stopped, output off</translation>
    </message>
    <message>
        <source>限位开关触发：运动已停止，位置未知</source>
        <translation>Limit switch tripped: motion stopped, position unknown</translation>
    </message>
    <message>
        <source>急停有效</source>
        <translation>E-stop active</translation>
    </message>
    <message>
        <source>限位 %1 已触发</source>
        <translation>Limit %1 tripped</translation>
    </message>
    <message>
        <source>程序已暂停：请按继续，或按停止结束这次运行</source>
        <translation>The program is paused: press Resume, or Stop to end this run</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>暂停当前程序（Pause键）：可以点动；继续时先抬Z回到暂停点</source>
        <translation>Pauses the program (Pause key): you may jog; Resume first raises Z and returns to the paused point</translation>
    </message>
    <message>
        <source>从此行开始…</source>
        <translation>Run from line…</translation>
    </message>
    <message>
        <source>从此行开始</source>
        <translation>Run from line</translation>
    </message>
    <message>
        <source>从第几行开始：</source>
        <translation>Start at line:</translation>
    </message>
    <message>
        <source>继续时：抬Z至 %1 → 移到 X%2 Y%3 → 下Z至 %4（切削速度），然后完成这一行和程序</source>
        <translation>On resume: Z up to %1 → to X%2 Y%3 → Z down to %4 (cutting speed), then the rest of the line and the program</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>已暂停在两行之间：继续时从下一行开始</source>
        <translation>Paused between two lines: Resume starts at the next line</translation>
    </message>
    <message>
        <source>已暂停：可以点动；继续先回到暂停点，停止或急停结束运行</source>
        <translation>Paused: you may jog; Resume returns to the paused point first, Stop or Halt ends the run</translation>
    </message>
    <message>
        <source>不能从第 %1 行开始：没有打开程序，或程序没有这一行</source>
        <translation>Cannot start at line %1: no program is open, or it has no such line</translation>
    </message>
    <message>
        <source>不能从第 %1 行开始：前面有 M2，程序在那里就结束了</source>
        <translation>Cannot start at line %1: an M2 before it ends the program there</translation>
    </message>
    <message>
        <source>不能从第 %1 行开始：这一行的起点超出范围</source>
        <translation>Cannot start at line %1: its start point is out of range</translation>
    </message>
    <message>
        <source>从第 %1 行开始：抬Z至 %2 → 移到 X%3 Y%4 → 以切削速度下Z至 %5</source>
        <translation>From line %1: Z up to %2 → to X%3 Y%4 → Z down to %5 at cutting speed</translation>
    </message>
    <message>
        <source>

确定按这条路径移动并从这一行开始运行？</source>
        <translation>

Move along this path and run from this line?</translation>
    </message>
    <message>
        <source>运动进行中：新的比例在运动结束后生效</source>
        <translation>Motion under way: the new scale takes effect when it ends</translation>
    </message>
    <message>
        <source>点动</source>
        <translation>jog</translation>
    </message>
    <message>
        <source>运动进行中：新的设置在运动结束后生效</source>
        <translation>Motion under way: the new settings take effect when it ends</translation>
    </message>
    <message>
        <source>设置被拒绝：%1</source>
        <translation>Settings refused: %1</translation>
    </message>
    <message>
        <source>回零被拒绝：回退距离超过%1轴的最大行程</source>
        <translation>Homing refused: the back-off is longer than the maximum travel of axis %1</translation>
    </message>
    <message>
        <source>回零被拒绝：%1轴的原点限位开关已接通，不知在哪一端：请手动移开</source>
        <translation>Homing refused: the home and limit switch of axis %1 is closed at an unknown end: move the axis off it by hand</translation>
    </message>
    <message>
        <source>回零停止：%1轴的限位开关接通，位置未知</source>
        <translation>Homing stopped: a limit switch of axis %1 closed; the position is unknown</translation>
    </message>
    <message>
        <source>对刀被拒绝：抬刀距离超过Z轴的最大行程</source>
        <translation>Touch-off refused: the retract is longer than the maximum travel of Z</translation>
    </message>
    <message>
        <source>位置未知：请先回零（或在机床菜单中确认位置）</source>
        <translation>Position unknown: home first (or confirm the position in the Machine menu)</translation>
    </message>
</context>
<context>
    <name>vorlath::OperatorNotices</name>
    <message>
        <source>未运行：没有打开G代码文件（文件 → 打开）</source>
        <translation>Not run: no G-code file open (File → Open)</translation>
    </message>
    <message>
        <source>未运行：程序已到文件末尾（文件没有 M2）。请重新打开文件</source>
        <translation>Not run: the program is at the end of the file (no M2). Open the file again</translation>
    </message>
    <message>
        <source>程序已到文件末尾（文件没有 M2）</source>
        <translation>The program reached the end of the file (no M2)</translation>
    </message>
    <message>
        <source>已停止：这一行的移动超出范围，没有移动</source>
        <translation>Stopped: this line&apos;s move is out of range, nothing moved</translation>
    </message>
    <message>
        <source>移动超出范围，已拒绝：没有移动</source>
        <translation>Move out of range, refused: nothing moved</translation>
    </message>
    <message>
        <source>%1轴不能移动：每毫米脉冲数为 0（未找到 CNC.ini？）</source>
        <translation>%1 cannot move: 0 pulses per mm (no CNC.ini?)</translation>
    </message>
    <message>
        <source>未运行：各轴每毫米脉冲数为 0（未找到 CNC.ini？）</source>
        <translation>Not run: every axis has 0 pulses per mm (no CNC.ini?)</translation>
    </message>
    <message>
        <source>未移动：单步距离小于%1轴的一步</source>
        <translation>Not moved: the jog step is less than one %1 step</translation>
    </message>
    <message>
        <source>未移动：单步距离超出范围</source>
        <translation>Not moved: the jog step is out of range</translation>
    </message>
    <message>
        <source>未移动：另一个点动正在进行</source>
        <translation>Not moved: another jog is under way</translation>
    </message>
    <message>
        <source>G代码比例不是数字：仍按 %1 运行</source>
        <translation>G-code scale is not a number: still running at %1</translation>
    </message>
    <message>
        <source>运动进行中，不能%1：请等它结束，或按急停（Esc）</source>
        <translation>Motion under way, cannot %1: wait for it to end, or press Halt (Esc)</translation>
    </message>
    <message>
        <source>未找到设置文件 CNC.ini：各项设置为 0</source>
        <translation>Settings file CNC.ini not found: every setting is 0</translation>
    </message>
    <message>
        <source>实际速度无法计算</source>
        <translation>actual feed unknown</translation>
    </message>
    <message>
        <source>实际约 %1 mm/分钟</source>
        <translation>actual ≈ %1 mm/min</translation>
    </message>
    <message>
        <source>G代码比例读作 %1，“%2”被忽略</source>
        <translation>G-code scale read as %1, &quot;%2&quot; ignored</translation>
    </message>
    <message>
        <source>（小数点请用“.”：%1.%2）</source>
        <translation> (use &quot;.&quot; as the decimal point: %1.%2)</translation>
    </message>
    <message>
        <source>G代码比例为 0：所有 X/Y 坐标都按 0 执行，X/Y 不会移动</source>
        <translation>G-code scale 0: every X/Y coordinate runs as 0, X/Y do not move</translation>
    </message>
    <message>
        <source>本次运行：%1 次停顿超过 %2 ms，已重新加速</source>
        <translation>This run: %1 pauses over %2 ms, ramped up again</translation>
    </message>
    <message>
        <source>上次运行：%1 步，最迟 %2 µs，%3 次超过 1 ms，%4 次重新加速，%5 次间隔过短</source>
        <translation>Last run: %1 steps, latest %2 µs, %3 over 1 ms, %4 ramped again, %5 intervals too short</translation>
    </message>
</context>
<context>
    <name>vorlath::PauseSettingsPage</name>
    <message>
        <source>程序中的 M0 暂停运行（M1 在勾选选择停时暂停）</source>
        <translation>M0 in a program pauses the run (M1 when optional stop is ticked)</translation>
    </message>
    <message>
        <source>选择停：M1 也暂停</source>
        <translation>Optional stop: M1 pauses too</translation>
    </message>
    <message>
        <source>空：程序在这一行之前到过的最高 Z</source>
        <translation>Empty: the highest Z the program reached before the line</translation>
    </message>
    <message>
        <source>从此行开始的安全高度 (mm)：</source>
        <translation>Safe Z for Run from line (mm):</translation>
    </message>
    <message>
        <source>关闭时 M0/M1 与以前一样不起作用。暂停后按继续接着运行。</source>
        <translation>When off, M0/M1 do nothing, as before. After a pause, Resume goes on.</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>安全高度不是一个数：%1</source>
        <translation>The safe Z is not a number: %1</translation>
    </message>
</context>
<context>
    <name>vorlath::PortTestWindow</name>
    <message>
        <source>未用</source>
        <translation>unused</translation>
    </message>
    <message>
        <source>方向</source>
        <translation> dir</translation>
    </message>
    <message>
        <source>步进</source>
        <translation> step</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>（冲突）</source>
        <translation> (conflict)</translation>
    </message>
    <message>
        <source>端口测试</source>
        <translation>Port test</translation>
    </message>
    <message>
        <source>空闲</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>停止测试</source>
        <translation>Stop test</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>数据引脚</source>
        <translation>Data pins</translation>
    </message>
    <message>
        <source>引脚 %1 (D%2)</source>
        <translation>Pin %1 (D%2)</translation>
    </message>
    <message>
        <source>置1</source>
        <translation>Set 1</translation>
    </message>
    <message>
        <source>置0</source>
        <translation>Set 0</translation>
    </message>
    <message>
        <source>1 Hz 方波</source>
        <translation>1 Hz square</translation>
    </message>
    <message>
        <source>轴脉冲（会移动机床）</source>
        <translation>Axis pulses (moves the machine)</translation>
    </message>
    <message>
        <source>正向</source>
        <translation>forward</translation>
    </message>
    <message>
        <source>反向</source>
        <translation>reverse</translation>
    </message>
    <message>
        <source> 步</source>
        <translation> steps</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>轴</source>
        <translation>Axis</translation>
    </message>
    <message>
        <source>延迟测试</source>
        <translation>Latency test</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>加负载</source>
        <translation>Add load</translation>
    </message>
    <message>
        <source>测试时另开线程反复读写内存，模拟繁忙的电脑</source>
        <translation>During the test, other threads stream through memory to imitate a busy computer</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>时长</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>最大 –  p99.9 –  p99 –</source>
        <translation>max –  p99.9 –  p99 –</translation>
    </message>
    <message>
        <source>%1 进行中：请先停止</source>
        <translation>%1 under way: stop it first</translation>
    </message>
    <message>
        <source>运动进行中：测试不可用</source>
        <translation>Motion under way: no test possible</translation>
    </message>
    <message>
        <source>引脚 %1 %2</source>
        <translation>Pin %1 %2</translation>
    </message>
    <message>
        <source>引脚 %1 方波</source>
        <translation>Pin %1 square wave</translation>
    </message>
    <message>
        <source>%1 %2 %3 步</source>
        <translation>%1 %2 %3 steps</translation>
    </message>
    <message>
        <source>：已停止</source>
        <translation>: stopped</translation>
    </message>
    <message>
        <source>：完成</source>
        <translation>: done</translation>
    </message>
    <message>
        <source>，发送 %1 步</source>
        <translation>, %1 steps sent</translation>
    </message>
    <message>
        <source>当前设置：进给 %1 Hz，铣削 %2 Hz</source>
        <translation>Settings in force: rapid %1 Hz, cutting %2 Hz</translation>
    </message>
    <message>
        <source>安全步进频率 –    </source>
        <translation>Safe step rate –    </translation>
    </message>
    <message>
        <source>最大 %1 µs   p99.9 %2 µs   p99 %3 µs   样本 %4   已测 %5 / %6 秒</source>
        <translation>max %1 µs   p99.9 %2 µs   p99 %3 µs   samples %4   %5 / %6 s</translation>
    </message>
    <message>
        <source>安全步进频率 %1 Hz    </source>
        <translation>Safe step rate %1 Hz    </translation>
    </message>
    <message>
        <source>上次运行：没有加减速运行的记录</source>
        <translation>Last run: no ramped run recorded</translation>
    </message>
    <message>
        <source>往返测试（会移动机床）</source>
        <translation>Shuttle test (moves the machine)</translation>
    </message>
    <message>
        <source> mm/分钟</source>
        <translation> mm/min</translation>
    </message>
    <message>
        <source> 次</source>
        <translation> times</translation>
    </message>
    <message>
        <source>%1 往返 %2 次</source>
        <translation>%1 back and forth %2 times</translation>
    </message>
    <message>
        <source>，往返 %1 次</source>
        <translation>, %1 round trips</translation>
    </message>
    <message>
        <source>，未回到起点</source>
        <translation>, not back at the start</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>output</translation>
    </message>
    <message>
        <source>急停</source>
        <translation>E-stop</translation>
    </message>
    <message>
        <source>探针</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>%1限位</source>
        <translation>%1 limit</translation>
    </message>
    <message>
        <source>%1原点</source>
        <translation>%1 home</translation>
    </message>
    <message>
        <source>%1原点+限位</source>
        <translation>%1 home + limit</translation>
    </message>
    <message>
        <source>输入引脚</source>
        <translation>Input pins</translation>
    </message>
    <message>
        <source>引脚 %1 (%2)</source>
        <translation>Pin %1 (%2)</translation>
    </message>
    <message>
        <source>（反相）</source>
        <translation> (inverted)</translation>
    </message>
    <message>
        <source>主轴/激光输出：引脚 %1</source>
        <translation>Spindle/laser output: pin %1</translation>
    </message>
    <message>
        <source>主轴/激光输出：未设置</source>
        <translation>Spindle/laser output: not set</translation>
    </message>
    <message>
        <source>高</source>
        <translation>high</translation>
    </message>
    <message>
        <source>低</source>
        <translation>low</translation>
    </message>
    <message>
        <source>有效</source>
        <translation>active</translation>
    </message>
    <message>
        <source>开</source>
        <translation>on</translation>
    </message>
    <message>
        <source>关</source>
        <translation>off</translation>
    </message>
    <message>
        <source>模拟急停：按下</source>
        <translation>Simulated E-stop: press</translation>
    </message>
    <message>
        <source>按下或松开模拟机床的急停开关</source>
        <translation>Presses or releases the simulated machine&apos;s E-stop switch</translation>
    </message>
    <message>
        <source>没有设置急停输入（机床设置 → 输入/输出）</source>
        <translation>No E-stop input is set (Machine settings → Inputs/outputs)</translation>
    </message>
    <message>
        <source>模拟急停：松开</source>
        <translation>Simulated E-stop: release</translation>
    </message>
</context>
<context>
    <name>vorlath::ProgramCheckPanel</name>
    <message>
        <source>第 %1 行 [%2] %3</source>
        <translation>Line %1 [%2] %3</translation>
    </message>
    <message>
        <source>检查 %p%</source>
        <translation>Check %p%</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>预览(&amp;P)</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>适合窗口(&amp;W)	Ctrl+F</source>
        <translation>Fit to &amp;window	Ctrl+F</translation>
    </message>
    <message>
        <source>点击查看警告列表</source>
        <translation>Click for the list of warnings</translation>
    </message>
    <message>
        <source>检查失败</source>
        <translation>Check failed</translation>
    </message>
    <message>
        <source>检查已取消</source>
        <translation>Check cancelled</translation>
    </message>
    <message>
        <source>检查：无危险警告</source>
        <translation>Check: no danger warnings</translation>
    </message>
    <message>
        <source>危险警告 %1 条</source>
        <translation>%1 danger warnings</translation>
    </message>
    <message>
        <source>危险警告</source>
        <translation>Danger warnings</translation>
    </message>
    <message>
        <source>此程序有 %1 条危险警告。
第一条：%2

仍要运行吗？</source>
        <translation>This program has %1 danger warnings.
The first: %2

Run it anyway?</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>不运行</source>
        <translation>Do not run</translation>
    </message>
    <message>
        <source>第 %1 行</source>
        <translation>Line %1</translation>
    </message>
    <message>
        <source>第 %1 / %2 行</source>
        <translation>Line %1 / %2</translation>
    </message>
    <message>
        <source>  已用 </source>
        <translation>  elapsed </translation>
    </message>
    <message>
        <source>  剩余约 </source>
        <translation>  left about </translation>
    </message>
    <message>
        <source>检查：无危险警告，提示 %1 条</source>
        <translation>Check: no danger warnings, %1 notes</translation>
    </message>
    <message>
        <source>危险警告 %1 条，提示 %2 条</source>
        <translation>%1 danger warnings, %2 notes</translation>
    </message>
</context>
<context>
    <name>vorlath::RampSettingsPage</name>
    <message>
        <source>加速度 (mm/s²)</source>
        <translation>Acceleration (mm/s²)</translation>
    </message>
    <message>
        <source>起始速度 (mm/分钟)</source>
        <translation>Start speed (mm/min)</translation>
    </message>
    <message>
        <source>最大进给速度下的加速</source>
        <translation>Ramp to the maximum feed</translation>
    </message>
    <message>
        <source>加速度为 0 的轴不加减速。起始速度是电机不经加速即可启停的速度。</source>
        <translation>An axis with acceleration 0 does not ramp. The start speed is the speed the motor can start and stop at without a ramp.</translation>
    </message>
    <message>
        <source>加减速</source>
        <translation>Ramps</translation>
    </message>
    <message>
        <source>%1 加速度须为 0–%2 的整数</source>
        <translation>%1 acceleration must be a whole number from 0 to %2</translation>
    </message>
    <message>
        <source>%1 起始速度须为 0–%2 的整数</source>
        <translation>%1 start speed must be a whole number from 0 to %2</translation>
    </message>
    <message>
        <source>%1 → %2 mm/分钟：约 %3 s，%4 mm</source>
        <translation>%1 → %2 mm/min: about %3 s, %4 mm</translation>
    </message>
</context>
<context>
    <name>vorlath::Realtime</name>
    <message>
        <source>权限不足</source>
        <translation>not permitted</translation>
    </message>
    <message>
        <source>参数无效</source>
        <translation>invalid argument</translation>
    </message>
    <message>
        <source>错误 %1</source>
        <translation>error %1</translation>
    </message>
    <message>
        <source>未能绑定 %1（%2）</source>
        <translation>not pinned to %1 (%2)</translation>
    </message>
    <message>
        <source>未获准 SCHED_FIFO（%1）</source>
        <translation>no SCHED_FIFO (%1)</translation>
    </message>
    <message>
        <source>实时：</source>
        <translation>Real time: </translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>内存已锁定</source>
        <translation>memory locked</translation>
    </message>
    <message>
        <source>CPU 延迟 0</source>
        <translation>CPU latency 0</translation>
    </message>
</context>
<context>
    <name>vorlath::RunStatus</name>
    <message>
        <source>运行完成（M2）</source>
        <translation>Run complete (M2)</translation>
    </message>
    <message>
        <source>运行完成（到文件末尾）</source>
        <translation>Run complete (end of file)</translation>
    </message>
    <message>
        <source>已停止：第 %1 行之后</source>
        <translation>Stopped after line %1</translation>
    </message>
    <message>
        <source>急停：停在第 %1 行</source>
        <translation>Halted in line %1</translation>
    </message>
    <message>
        <source>已停止：第 %1 行超出范围</source>
        <translation>Stopped: line %1 out of range</translation>
    </message>
    <message>
        <source>  用时 </source>
        <translation>  time </translation>
    </message>
    <message>
        <source>已暂停：第 %1 行（继续 / 停止）</source>
        <translation>Paused: line %1 (Resume / Stop)</translation>
    </message>
    <message>
        <source>已停止：停在第 %1 行</source>
        <translation>Stopped in line %1</translation>
    </message>
    <message>
        <source>换刀：T%1（继续 / 停止）</source>
        <translation>Tool change: T%1 (Resume / Stop)</translation>
    </message>
    <message>
        <source>换刀（继续 / 停止）</source>
        <translation>Tool change (Resume / Stop)</translation>
    </message>
    <message>
        <source>  对刀失败：请检查探针后继续</source>
        <translation>  Touch-off failed: check the probe, then Resume</translation>
    </message>
</context>
<context>
    <name>vorlath::SettingsChecks</name>
    <message>
        <source>并口地址</source>
        <translation>Port address</translation>
    </message>
    <message>
        <source>X步进</source>
        <translation>X step</translation>
    </message>
    <message>
        <source>X方向</source>
        <translation>X dir</translation>
    </message>
    <message>
        <source>X脉冲数</source>
        <translation>X pulses</translation>
    </message>
    <message>
        <source>Y步进</source>
        <translation>Y step</translation>
    </message>
    <message>
        <source>Y方向</source>
        <translation>Y dir</translation>
    </message>
    <message>
        <source>Y脉冲数</source>
        <translation>Y pulses</translation>
    </message>
    <message>
        <source>Z步进</source>
        <translation>Z step</translation>
    </message>
    <message>
        <source>Z方向</source>
        <translation>Z dir</translation>
    </message>
    <message>
        <source>Z脉冲数</source>
        <translation>Z pulses</translation>
    </message>
    <message>
        <source>最大进给速度</source>
        <translation>Max rapid</translation>
    </message>
    <message>
        <source>最大铣削速度</source>
        <translation>Max cutting</translation>
    </message>
    <message>
        <source>并口地址 %1 不是任何端口的地址（0 或 1–65535）</source>
        <translation>port address %1 is no port&apos;s address (0 or 1–65535)</translation>
    </message>
    <message>
        <source>%1 %2 超出 %3–%4</source>
        <translation>%1 %2 outside %3–%4</translation>
    </message>
    <message>
        <source>文件或文件夹只读（没有写入权限）</source>
        <translation>file or folder read-only (no write permission)</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>disk full</translation>
    </message>
    <message>
        <source>文件系统只读</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>设置未保存：%1</source>
        <translation>Settings not saved: %1</translation>
    </message>
    <message>
        <source>CNC.ini 不是普通文件</source>
        <translation>CNC.ini is not a regular file</translation>
    </message>
    <message>
        <source>X反相</source>
        <translation>X inv</translation>
    </message>
    <message>
        <source>Y反相</source>
        <translation>Y inv</translation>
    </message>
    <message>
        <source>Z反相</source>
        <translation>Z inv</translation>
    </message>
    <message>
        <source>%1 “%2” 不是数字</source>
        <translation>%1 “%2” is not a number</translation>
    </message>
</context>
<context>
    <name>vorlath::SettingsDialog</name>
    <message>
        <source>X步进</source>
        <translation>X step</translation>
    </message>
    <message>
        <source>X方向</source>
        <translation>X dir</translation>
    </message>
    <message>
        <source>X反相</source>
        <translation>X inv</translation>
    </message>
    <message>
        <source>X脉冲数</source>
        <translation>X pulses</translation>
    </message>
    <message>
        <source>Y步进 </source>
        <translation>Y step</translation>
    </message>
    <message>
        <source>Y方向 </source>
        <translation>Y dir</translation>
    </message>
    <message>
        <source>Y反相 </source>
        <translation>Y inv</translation>
    </message>
    <message>
        <source>Y脉冲数 </source>
        <translation>Y pulses</translation>
    </message>
    <message>
        <source>Z步进 </source>
        <translation>Z step</translation>
    </message>
    <message>
        <source>Z方向 </source>
        <translation>Z dir</translation>
    </message>
    <message>
        <source>Z反相 </source>
        <translation>Z inv</translation>
    </message>
    <message>
        <source>Z脉冲数 </source>
        <translation>Z pulses</translation>
    </message>
    <message>
        <source>端口设置</source>
        <translation>Port settings</translation>
    </message>
    <message>
        <source>并口地址：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>个/mm</source>
        <translation>/mm</translation>
    </message>
    <message>
        <source>输出设置</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>最大进给速度</source>
        <translation>Max rapid</translation>
    </message>
    <message>
        <source>mm/分钟</source>
        <translation>mm/min</translation>
    </message>
    <message>
        <source>最大铣削速度</source>
        <translation>Max cutting</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>端口测试…</source>
        <translation>Port test…</translation>
    </message>
    <message>
        <source>仍按输入保存，但：</source>
        <translation>Saved as typed, but: </translation>
    </message>
    <message>
        <source>（另有 %1 项）</source>
        <translation> (%1 more)</translation>
    </message>
    <message>
        <source>并口地址378H=888</source>
        <translation>Port address 378H = 888</translation>
    </message>
    <message>
        <source>并口输出端子选择</source>
        <translation>Parallel port output pins</translation>
    </message>
    <message>
        <source>此图为并口输出端子排列</source>
        <translation>The pins of the parallel port connector</translation>
    </message>
    <message>
        <source>把输入的值写入 CNC.ini 并关闭窗口。
写入的值在按“应用”或下次打开本窗口后生效。</source>
        <translation>Writes the values typed to CNC.ini and closes the window.
They take effect with Apply or the next opening of this window.</translation>
    </message>
    <message>
        <source>重新读取 CNC.ini，使文件中的值生效，并关闭窗口。
未保存的输入不会生效（会先询问）。</source>
        <translation>Reads CNC.ini again, puts its values in force and closes the window.
Values typed and not saved do not take effect (you are asked first).</translation>
    </message>
    <message>
        <source>关闭窗口，文件和生效的值都不变。</source>
        <translation>Closes the window; the file and the values in force stay as they are.</translation>
    </message>
    <message>
        <source>输入的值还没有保存。“应用”读取的是 CNC.ini 中的值，未保存的输入不会生效。</source>
        <translation>The values typed are not saved. Apply reads the values in CNC.ini; values not saved do not take effect.</translation>
    </message>
    <message>
        <source>保存并应用</source>
        <translation>Save and apply</translation>
    </message>
    <message>
        <source>放弃修改并应用</source>
        <translation>Discard edits and apply</translation>
    </message>
    <message>
        <source>从示例设置开始（保存前不写入文件）</source>
        <translation>Start from the sample settings (not written until Save)</translation>
    </message>
    <message>
        <source>未找到 CNC.ini 的设置：用程序自带的示例值填写各栏，按“保存”才写入文件</source>
        <translation>No settings found in CNC.ini: fills the fields with the sample values that come with the program; only Save writes the file</translation>
    </message>
    <message>
        <source>已填入示例设置：按“保存”写入 CNC.ini</source>
        <translation>Sample settings filled in: Save writes them to CNC.ini</translation>
    </message>
    <message>
        <source>机床设置…</source>
        <translation>Machine settings…</translation>
    </message>
    <message>
        <source>加减速等 CNC.ini 中其余的机床设置。</source>
        <translation>Ramps and the other machine settings in CNC.ini.</translation>
    </message>
    <message>
        <source>不能保存：</source>
        <translation>Cannot be saved: </translation>
    </message>
</context>
<context>
    <name>vorlath::SplashPicture</name>
    <message>
        <source>:/vorlath/splash.jpg</source>
        <translation>:/vorlath/splash_en.jpg</translation>
    </message>
</context>
<context>
    <name>vorlath::SplashWindow</name>
    <message>
        <source>程序正在初始化…</source>
        <translation>Starting up…</translation>
    </message>
</context>
<context>
    <name>vorlath::SupportWindow</name>
    <message>
        <source>关于软件</source>
        <translation>About</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>感谢您使用本软件，
请点击下面的广告（绿色文字），支持作者！</source>
        <translation>Thank you for using this program!
To support the author, click below.</translation>
    </message>
    <message>
        <source>支持作者</source>
        <translation>Support</translation>
    </message>
</context>
<context>
    <name>vorlath::ToolpathView</name>
    <message>
        <source>显示比例:</source>
        <translation>Zoom:</translation>
    </message>
</context>
<context>
    <name>vorlath::WarningListDialog</name>
    <message>
        <source>危险警告 - %1 条</source>
        <translation>Danger warnings - %1</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>代码</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Meaning</translation>
    </message>
    <message>
        <source>只列出前 %1 条</source>
        <translation>Only the first %1 are listed</translation>
    </message>
    <message>
        <source>选择一条警告，这里显示程序中的那一行</source>
        <translation>Select a warning to see its program line here</translation>
    </message>
    <message>
        <source>无法读取程序文件</source>
        <translation>Cannot read the program file</translation>
    </message>
    <message>
        <source>从此行开始</source>
        <translation>Run from line</translation>
    </message>
    <message>
        <source>类别</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>危险</source>
        <translation>Danger</translation>
    </message>
    <message>
        <source>危险警告 %1 条，提示 %2 条</source>
        <translation>%1 danger warnings, %2 notes</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
</context>
</TS>
