<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutWindow</name>
    <message>
        <source>关于 Quorvel</source>
        <translation>About Quorvel</translation>
    </message>
    <message>
        <source>数据文件夹：</source>
        <translation>Data folder: </translation>
    </message>
    <message>
        <source>软件名：Quorvel</source>
        <translation>Program: Quorvel</translation>
    </message>
    <message>
        <source>版本：1.1</source>
        <translation>Version: 1.1</translation>
    </message>
    <message>
        <source>编译日期：2010.8.14</source>
        <translation>Built: 2010.8.14</translation>
    </message>
    <message>
        <source>作者：Hevlin</source>
        <translation>Author: Hevlin</translation>
    </message>
    <message>
        <source>许可证：MIT（见随程序附带的 LICENSE）</source>
        <translation>Licence: MIT (see the enclosed LICENSE)</translation>
    </message>
    <message>
        <source>帮助：quorvel --help，man quorvel</source>
        <translation>Help: quorvel --help, man quorvel</translation>
    </message>
    <message>
        <source>数据文件夹已封存</source>
        <translation>The data folder is sealed</translation>
    </message>
    <message>
        <source>数据文件夹没有封存</source>
        <translation>The data folder is not sealed</translation>
    </message>
</context>
<context>
    <name>AccountDialog</name>
    <message>
        <source>提示：按 Ctrl+Enter 组合键即可保存</source>
        <translation>Tip: press Ctrl+Enter to save</translation>
    </message>
    <message>
        <source>编辑帐号</source>
        <translation>Edit Account</translation>
    </message>
    <message>
        <source>添加帐号</source>
        <translation>Add Account</translation>
    </message>
    <message>
        <source>注意：带*号的项目必须填写，其余可选填</source>
        <translation>Note: fields marked * must be filled in</translation>
    </message>
    <message>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>帐号：</source>
        <translation>Login:</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Secret:</translation>
    </message>
    <message>
        <source>邮箱：</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>补充信息：</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>生成密码(&amp;G)...</source>
        <translation>&amp;Generate Password...</translation>
    </message>
    <message>
        <source>提示：查看模式下，不能更改任何内容。</source>
        <translation>Note: viewing only, nothing can be changed.</translation>
    </message>
    <message>
        <source>查看帐号</source>
        <translation>View Account</translation>
    </message>
    <message>
        <source>提示：按 Esc 键即可快速关闭窗口</source>
        <translation>Tip: press Esc to close this window</translation>
    </message>
    <message>
        <source>数据已保存！</source>
        <translation>The data has been saved!</translation>
    </message>
    <message>
        <source>名称、帐号、密码 三个项必须填写，不能为空！</source>
        <translation>Name, login and password must all be filled in; none may be empty!</translation>
    </message>
    <message>
        <source>请先选择一个分组，再保存帐号！</source>
        <translation>Please select a group before saving the account!</translation>
    </message>
    <message>
        <source>帐号没有保存</source>
        <translation>The account was not saved</translation>
    </message>
    <message>
        <source>复制帐号(&amp;B)</source>
        <translation>Copy &amp;Login</translation>
    </message>
    <message>
        <source>复制密码(&amp;C)</source>
        <translation>&amp;Copy Password</translation>
    </message>
    <message>
        <source>帐号没有读出</source>
        <translation>The account was not read</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>帐号</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>邮箱</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>补充信息</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>“%1”一项中有无法保存的字符（名称中的换行，或空字符），请删去后再保存！</source>
        <translation>“%1” holds a character that cannot be stored (a line break in the name, or a NUL); remove it and save again!</translation>
    </message>
</context>
<context>
    <name>AccountPanel</name>
    <message>
        <source>请选择一个帐号！</source>
        <translation>Please select an account!</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>确实要删除选定的%1个帐号吗？<byte value="xd"/>
<byte value="xd"/>
注意：此操作无法恢复！</source>
        <translation>Do you really want to delete the selected accounts (%1)?<byte value="xd"/>
<byte value="xd"/>
Note: this cannot be undone!</translation>
    </message>
    <message>
        <source>删除帐号</source>
        <translation>Delete Accounts</translation>
    </message>
    <message>
        <source>帐号没有删除</source>
        <translation>The accounts were not deleted</translation>
    </message>
    <message>
        <source>帐号没有列出</source>
        <translation>The accounts were not listed</translation>
    </message>
    <message>
        <source>没有复制</source>
        <translation>Nothing was copied</translation>
    </message>
    <message>
        <source>还没有分组，帐号要保存在分组中。<byte value="xd"/>
<byte value="xd"/>
现在增加一个分组吗？</source>
        <translation>There is no group yet, and an account is kept in a group.<byte value="xd"/>
<byte value="xd"/>
Add a group now?</translation>
    </message>
    <message>
        <source>添加帐号</source>
        <translation>Add Account</translation>
    </message>
</context>
<context>
    <name>ChangePasswordWizard</name>
    <message>
        <source>下一步(&amp;N)</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>取消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>第一步：设置密码</source>
        <translation>1. New password</translation>
    </message>
    <message>
        <source>第二步：转换数据</source>
        <translation>2. Convert data</translation>
    </message>
    <message>
        <source>新密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>再次输入密码：</source>
        <translation>Confirm:</translation>
    </message>
    <message>
        <source>为空则清除密码</source>
        <translation>Leave empty to remove the password</translation>
    </message>
    <message>
        <source>密码已改变，正在转换数据，请稍等。</source>
        <translation>The password has changed; converting the data, please wait.</translation>
    </message>
    <message>
        <source>输入正确：两次密码输入一致</source>
        <translation>Correct: the two entries match</translation>
    </message>
    <message>
        <source>输入错误：两次密码输入不一致</source>
        <translation>Error: the two entries do not match</translation>
    </message>
    <message>
        <source>两次输入的密码不一致，请重新输入。</source>
        <translation>The two passwords do not match; please enter them again.</translation>
    </message>
    <message>
        <source>修改密码</source>
        <translation>Change Password</translation>
    </message>
    <message>
        <source>完成(&amp;F)</source>
        <translation>&amp;Finish</translation>
    </message>
    <message>
        <source>数据转换完毕！</source>
        <translation>The data has been converted!</translation>
    </message>
    <message>
        <source>数据转换失败，密码没有改变：</source>
        <translation>Converting the data failed, the password was not changed: </translation>
    </message>
    <message>
        <source>确实要清除密码吗？<byte value="xd"/>
<byte value="xd"/>
清除后，打开Quorvel不再需要密码，任何能使用这台电脑或拿到数据文件夹的人都能看到全部帐号。</source>
        <translation>Remove the password?<byte value="xd"/>
<byte value="xd"/>
Quorvel will then open without a password, and anyone who can use this computer or gets the data folder can read every account.</translation>
    </message>
    <message>
        <source>清除密码</source>
        <translation>Remove Password</translation>
    </message>
    <message>
        <source>封存数据文件夹（推荐）</source>
        <translation>Seal the data folder (recommended)</translation>
    </message>
    <message>
        <source>封存的数据文件夹必须有密码，密码不能清除。<byte value="xd"/>
<byte value="xd"/>
要清除密码，请先用“程序 › 解除封存…”解除封存。</source>
        <translation>A sealed data folder must have a password: it cannot be removed.<byte value="xd"/>
<byte value="xd"/>
To remove the password, unseal the folder first with Program › Unseal Data….</translation>
    </message>
    <message>
        <source>数据转换完毕！数据文件夹已封存。</source>
        <translation>The data has been converted, and the data folder is sealed!</translation>
    </message>
</context>
<context>
    <name>CommandFailure</name>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>无法读取文件</source>
        <translation>The file cannot be read</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>The file cannot be written</translation>
    </message>
    <message>
        <source>无法使用数据文件夹</source>
        <translation>The data folder cannot be used</translation>
    </message>
    <message>
        <source>%1：%2<byte value="xd"/>
%3</source>
        <translation>%1: %2<byte value="xd"/>
%3</translation>
    </message>
</context>
<context>
    <name>ExchangePanel</name>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>略过了 %1 个旧版本（历史记录）。</source>
        <translation>Old versions (history) skipped: %1.</translation>
    </message>
    <message>
        <source>略过了 %1 个附件。</source>
        <translation>Attachments skipped: %1.</translation>
    </message>
    <message>
        <source>略过了回收站中的 %1 条记录。</source>
        <translation>Records in the recycle bin skipped: %1.</translation>
    </message>
    <message>
        <source>有 %1 项内容没有对应的字段（网址、TOTP、自定义字段），已添加到备注中。</source>
        <translation>Items without a matching field (URL, TOTP, custom fields) added to the notes: %1.</translation>
    </message>
    <message>
        <source>有 %1 个名称中的换行已换成空格。</source>
        <translation>Names whose line breaks became spaces: %1.</translation>
    </message>
    <message>
        <source>有 %1 段文字含有 GBK 无法表示的字符，已按 GB18030 保存；旧版本的程序会把这些字符显示错。</source>
        <translation>Texts with characters GBK cannot hold, saved as GB18030: %1. Older versions of the program show these characters wrongly.</translation>
    </message>
    <message>
        <source>导出的文件以明文保存所有密码，任何能读到这个文件的人都能看到它们。<byte value="xd"/>
文件只有您本人可以读取；导入到其它密码管理器以后，请删除这个文件。<byte value="xd"/>
<byte value="xd"/>
是否继续导出？</source>
        <translation>The exported file holds every password as plain text: anyone who can read the file can see them.<byte value="xd"/>
Only you can read the file; please delete it once it has been imported into another password manager.<byte value="xd"/>
<byte value="xd"/>
Go on with the export?</translation>
    </message>
    <message>
        <source>记录没有导出</source>
        <translation>The records were not exported</translation>
    </message>
    <message>
        <source>已导出 %1 个分组的 %2 条记录：<byte value="xd"/>
%3</source>
        <translation>Exported groups: %1, records: %2, to:<byte value="xd"/>
%3</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
有 %1 段文字含有 XML 不能保存的控制字符，这些字符没有导出（CSV 格式可以保存它们）。</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
Texts with control characters XML cannot hold: %1. These characters were not exported (the CSV format can hold them).</translation>
    </message>
    <message>
        <source>记录没有导入，文件第 %1 行有误：<byte value="xd"/>
%2</source>
        <translation>The records were not imported, line %1 of the file is wrong:<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>记录没有导入</source>
        <translation>The records were not imported</translation>
    </message>
    <message>
        <source>已导入 %1 条记录，放入 %2 个分组（其中 %3 个是新建的）。</source>
        <translation>Records imported: %1, into groups: %2 (new ones among them: %3).</translation>
    </message>
    <message>
        <source>记录没有导入，%1</source>
        <translation>The records were not imported. %1</translation>
    </message>
    <message>
        <source>记录没有导出：导出的文件不能放在数据文件夹中。复制程序的人会连同数据文件夹一起复制，文件中所有的密码都是明文。请选择别的文件夹。<byte value="xd"/>
%1</source>
        <translation>The records were not exported: an export file cannot go into the data folder. Whoever copies the program copies the data folder with it, and the file holds every password in clear. Please choose another folder.<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>记录没有导出，无法读取文件：%1<byte value="xd"/>
%2</source>
        <translation>The records were not exported, a file cannot be read: %1<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>有 %1 个分组没有名称，其中的记录已放入“Imported”分组。</source>
        <translation>Groups without a name: %1. Their records went to the group “Imported”.</translation>
    </message>
    <message>
        <source>文件是空的：第一行应当写出各列的名称。</source>
        <translation>The file is empty: the first row must name the columns.</translation>
    </message>
    <message>
        <source>第一行应当写出各列的名称（&quot;Group&quot;,&quot;Title&quot;,&quot;Username&quot;,&quot;Password&quot;,&quot;URL&quot;,&quot;Notes&quot;……），其中没有 &quot;Title&quot;。</source>
        <translation>The first row must name the columns (&quot;Group&quot;,&quot;Title&quot;,&quot;Username&quot;,&quot;Password&quot;,&quot;URL&quot;,&quot;Notes&quot;, …) and holds no &quot;Title&quot;.</translation>
    </message>
    <message>
        <source>这一行有 %1 个字段，而第一行写出了 %2 列。</source>
        <translation>The row has %1 fields where the first row names %2 columns.</translation>
    </message>
    <message>
        <source>引号的位置不对：含有引号、逗号或换行的字段必须整个放在引号中，其中的引号要写两遍。</source>
        <translation>A quote out of place: a field holding a quote, comma or line break must be quoted whole, its quotes doubled.</translation>
    </message>
    <message>
        <source>一个带引号的字段直到文件末尾都没有结束。</source>
        <translation>A quoted field is not closed before the end of the file.</translation>
    </message>
    <message>
        <source>CSV 解析器无法继续（内存不足）。</source>
        <translation>The CSV parser cannot go on (out of memory).</translation>
    </message>
    <message>
        <source>文件不是格式正确的 XML。</source>
        <translation>The file is not well-formed XML.</translation>
    </message>
    <message>
        <source>XML 文件没有结束就中断了。</source>
        <translation>The XML file ends before its elements are closed.</translation>
    </message>
    <message>
        <source>第一个元素是 &lt;%1&gt;，不是 &lt;KeePassFile&gt;：这不是 KeePass 2 XML 文件。</source>
        <translation>The first element is &lt;%1&gt;, not &lt;KeePassFile&gt;: not a KeePass 2 XML file.</translation>
    </message>
    <message>
        <source>&lt;KeePassFile&gt; 中没有 &lt;Root&gt;。</source>
        <translation>&lt;KeePassFile&gt; holds no &lt;Root&gt;.</translation>
    </message>
    <message>
        <source>&lt;String&gt; 中没有 &lt;Key&gt;。</source>
        <translation>&lt;String&gt; without &lt;Key&gt;.</translation>
    </message>
    <message>
        <source>&lt;Value Protected=&quot;True&quot;&gt; 中是加密的值；请把数据库导出为不加密的 XML（keepassxc-cli export --format xml）。</source>
        <translation>&lt;Value Protected=&quot;True&quot;&gt; holds an enciphered value; export the database as plain XML (keepassxc-cli export --format xml).</translation>
    </message>
    <message>
        <source>&lt;Group&gt; 嵌套超过 %1 层。</source>
        <translation>&lt;Group&gt; nested more than %1 deep.</translation>
    </message>
    <message>
        <source>文件含有文档类型声明（&lt;!DOCTYPE …&gt;）；KeePass 导出的文件没有这种声明。</source>
        <translation>The file holds a document type declaration (&lt;!DOCTYPE …&gt;); a KeePass export has none.</translation>
    </message>
    <message>
        <source>文件不是 UTF-8 编码（例如电子表格以 GBK 保存的文件就不是）；请另存为 UTF-8 再导入。</source>
        <translation>The file is not UTF-8 (a file a spreadsheet saved in GBK is not); save it as UTF-8 and import it again.</translation>
    </message>
    <message>
        <source>文件中有 NUL 字节，任何字段都不能含有它。</source>
        <translation>The file holds a NUL byte, which no field can hold.</translation>
    </message>
    <message>
        <source>一个值超过了 %1 字节的上限。</source>
        <translation>A value is longer than the limit of %1 bytes.</translation>
    </message>
    <message>
        <source>一个分组的名称（连同上级分组）超过了 %1 字节的上限。</source>
        <translation>A group&apos;s name (with its parent groups) is longer than the limit of %1 bytes.</translation>
    </message>
    <message>
        <source>分组超过了 %1 个的上限。</source>
        <translation>More groups than the limit of %1.</translation>
    </message>
    <message>
        <source>列数超过了 %1 列的上限。</source>
        <translation>More columns than the limit of %1.</translation>
    </message>
    <message>
        <source>帐号超过了 %1 个的上限。</source>
        <translation>More accounts than the limit of %1.</translation>
    </message>
    <message>
        <source>读取已取消。</source>
        <translation>The reading was cancelled.</translation>
    </message>
    <message>
        <source>正在读取 %1 ……</source>
        <translation>Reading %1 …</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>GroupPanel</name>
    <message>
        <source>分组%1</source>
        <translation>Group %1</translation>
    </message>
    <message>
        <source>分组没有增加</source>
        <translation>The group was not added</translation>
    </message>
    <message>
        <source>增加分组</source>
        <translation>Add Group</translation>
    </message>
    <message>
        <source>请选中要进行重命名操作的分组！</source>
        <translation>Please select the group to rename!</translation>
    </message>
    <message>
        <source>重命名分组</source>
        <translation>Rename Group</translation>
    </message>
    <message>
        <source>分组没有重命名</source>
        <translation>The group was not renamed</translation>
    </message>
    <message>
        <source>请选中要进行删除的分组！</source>
        <translation>Please select the group to delete!</translation>
    </message>
    <message>
        <source>删除分组</source>
        <translation>Delete Group</translation>
    </message>
    <message>
        <source>确实要删除分组“%1”及其中的%2个帐号吗？<byte value="xd"/>
<byte value="xd"/>
注意：此操作无法恢复！</source>
        <translation>Do you really want to delete the group “%1” and the accounts in it (%2)?<byte value="xd"/>
<byte value="xd"/>
Note: this cannot be undone!</translation>
    </message>
    <message>
        <source>分组没有删除</source>
        <translation>The group was not deleted</translation>
    </message>
    <message>
        <source>分组没有全部列出</source>
        <translation>Not every group was listed</translation>
    </message>
    <message>
        <source>已有名为“%1”的分组，请换一个名称！</source>
        <translation>A group named “%1” exists already. Please choose another name!</translation>
    </message>
</context>
<context>
    <name>LockController</name>
    <message>
        <source>锁定</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>Quorvel已锁定</source>
        <translation>Quorvel Is Locked</translation>
    </message>
    <message>
        <source>Quorvel已锁定，请输入密码解锁。<byte value="xd"/>
<byte value="xd"/>
如果不输入并关闭此对话框，程序将会结束。</source>
        <translation>Quorvel is locked; enter the password to unlock it.<byte value="xd"/>
<byte value="xd"/>
If you close this box without entering it, the program ends.</translation>
    </message>
    <message>
        <source>没有设置密码，无法锁定。<byte value="xd"/>
<byte value="xd"/>
请先通过“修改密码”设置密码。</source>
        <translation>No password is set, so Quorvel cannot be locked.<byte value="xd"/>
<byte value="xd"/>
Set one first with “Change Password”.</translation>
    </message>
</context>
<context>
    <name>MainToolBar</name>
    <message>
        <source>查看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>查看选定账号的信息</source>
        <translation>View the selected account</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>添加一个账号</source>
        <translation>Add an account</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>编辑选定账号的信息</source>
        <translation>Edit the selected account</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>删除选中的账号</source>
        <translation>Delete the selected accounts</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>移动选中的帐号到其它分组</source>
        <translation>Move the selected accounts to another group</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>修改密码</source>
        <translation>&amp;Change Password</translation>
    </message>
    <message>
        <source>退出(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>增加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>删除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>查看(&amp;R)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>添加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>&amp;Move</translation>
    </message>
    <message>
        <source>关于 Quorvel(&amp;A)</source>
        <translation>&amp;About Quorvel</translation>
    </message>
    <message>
        <source>增加分组(&amp;A)</source>
        <translation>&amp;Add Group</translation>
    </message>
    <message>
        <source>重命名分组</source>
        <translation>&amp;Rename Group</translation>
    </message>
    <message>
        <source>删除分组(&amp;D)</source>
        <translation>&amp;Delete Group</translation>
    </message>
    <message>
        <source>查看帐号(&amp;R)</source>
        <translation>&amp;View Account</translation>
    </message>
    <message>
        <source>添加帐号(&amp;A)</source>
        <translation>&amp;Add Account</translation>
    </message>
    <message>
        <source>编辑帐号(&amp;E)</source>
        <translation>&amp;Edit Account</translation>
    </message>
    <message>
        <source>移动帐号</source>
        <translation>&amp;Move Accounts</translation>
    </message>
    <message>
        <source>锁定(&amp;L)</source>
        <translation>&amp;Lock</translation>
    </message>
    <message>
        <source>查找(&amp;F)</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>复制帐号(&amp;B)</source>
        <translation>Copy &amp;Login</translation>
    </message>
    <message>
        <source>复制密码(&amp;C)</source>
        <translation>&amp;Copy Password</translation>
    </message>
    <message>
        <source>程序(&amp;P)</source>
        <translation>&amp;Program</translation>
    </message>
    <message>
        <source>分组(&amp;G)</source>
        <translation>&amp;Groups</translation>
    </message>
    <message>
        <source>帐号(&amp;I)</source>
        <translation>&amp;Accounts</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>帐号</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>导出(&amp;E)…</source>
        <translation>&amp;Export…</translation>
    </message>
    <message>
        <source>导入(&amp;I)…</source>
        <translation>&amp;Import…</translation>
    </message>
    <message>
        <source>删除帐号(&amp;D)</source>
        <translation>&amp;Delete Accounts</translation>
    </message>
    <message>
        <source>封存数据(&amp;S)…</source>
        <translation>&amp;Seal Data…</translation>
    </message>
    <message>
        <source>解除封存(&amp;U)…</source>
        <translation>&amp;Unseal Data…</translation>
    </message>
</context>
<context>
    <name>MoveDialog</name>
    <message>
        <source>移动到分组...</source>
        <translation>Move to Group...</translation>
    </message>
    <message>
        <source>移动到分组：</source>
        <translation>To group:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>帐号没有移动</source>
        <translation>The accounts were not moved</translation>
    </message>
</context>
<context>
    <name>PasswordBox</name>
    <message>
        <source>确认输入(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>取消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>密码错误！请重新输入。<byte value="xd"/>
<byte value="xd"/>
如果不输入并关闭此对话框，程序将会结束。</source>
        <translation>Wrong password! Please enter it again.<byte value="xd"/>
<byte value="xd"/>
If you close this box without entering it, the program ends.</translation>
    </message>
</context>
<context>
    <name>PasswordGeneratorDialog</name>
    <message>
        <source>生成密码</source>
        <translation>Generate Password</translation>
    </message>
    <message>
        <source>长度：</source>
        <translation>Length:</translation>
    </message>
    <message>
        <source>（8 至 128 个字符）</source>
        <translation>(8 to 128 characters)</translation>
    </message>
    <message>
        <source>小写字母 a-z</source>
        <translation>&amp;Lower case a-z</translation>
    </message>
    <message>
        <source>大写字母 A-Z</source>
        <translation>&amp;Upper case A-Z</translation>
    </message>
    <message>
        <source>数字 0-9</source>
        <translation>&amp;Digits 0-9</translation>
    </message>
    <message>
        <source>符号 !#$%&amp;&amp;*@…</source>
        <translation>&amp;Symbols !#$%&amp;&amp;*@…</translation>
    </message>
    <message>
        <source>排除容易看错的字符 0O1lI|</source>
        <translation>Leave &amp;out look-alikes 0O1lI|</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Secret:</translation>
    </message>
    <message>
        <source>按熵公式 长度 × log2(可选字符数) 估算</source>
        <translation>Estimated as length × log2(alphabet size)</translation>
    </message>
    <message>
        <source>重新生成(&amp;R)</source>
        <translation>&amp;Regenerate</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>请至少选择一种字符。</source>
        <translation>Choose at least one kind of character.</translation>
    </message>
    <message>
        <source>无法取得系统的随机数，不能生成密码。</source>
        <translation>Cannot get random numbers from the system.</translation>
    </message>
    <message>
        <source>强度：约 %1 位</source>
        <translation>Strength: about %1 bits</translation>
    </message>
</context>
<context>
    <name>QtPrompter</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>是(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>否(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>SealPanel</name>
    <message>
        <source>封存数据</source>
        <translation>Seal Data</translation>
    </message>
    <message>
        <source>解除封存</source>
        <translation>Unseal Data</translation>
    </message>
    <message>
        <source>数据文件夹已经封存。</source>
        <translation>The data folder is sealed already.</translation>
    </message>
    <message>
        <source>数据文件夹还没有密码，不能封存：封存的数据文件夹必须有密码。<byte value="xd"/>
<byte value="xd"/>
请先用“程序 › 修改密码”设置密码。</source>
        <translation>The data folder has no password yet and cannot be sealed: a sealed data folder must have one.<byte value="xd"/>
<byte value="xd"/>
Set a password first with Program › Change Password.</translation>
    </message>
    <message>
        <source>封存后，数据文件夹里的每个文件都以主密码加密保存：没有主密码读不出任何内容，连分组和帐号的名称也读不出。旧版本的Quorvel不能读取封存的数据文件夹。<byte value="xd"/>
<byte value="xd"/>
是否封存？</source>
        <translation>Once sealed, every file of the data folder is enciphered under the master password: without it nothing can be read, not even the names of the groups and accounts. Older copies of Quorvel cannot read a sealed data folder.<byte value="xd"/>
<byte value="xd"/>
Seal the data folder?</translation>
    </message>
    <message>
        <source>请输入主密码，以封存数据文件夹。</source>
        <translation>Enter the master password to seal the data folder.</translation>
    </message>
    <message>
        <source>空密码不能封存数据文件夹，数据文件夹没有封存。</source>
        <translation>The empty password cannot seal the data folder; it was not sealed.</translation>
    </message>
    <message>
        <source>密码错误，数据文件夹没有封存。</source>
        <translation>Wrong password; the data folder was not sealed.</translation>
    </message>
    <message>
        <source>数据文件夹没有封存</source>
        <translation>The data folder was not sealed</translation>
    </message>
    <message>
        <source>数据文件夹已封存。<byte value="xd"/>
<byte value="xd"/>
从现在起，没有主密码读不出其中的任何内容。</source>
        <translation>The data folder is sealed.<byte value="xd"/>
<byte value="xd"/>
From now on nothing in it can be read without the master password.</translation>
    </message>
    <message>
        <source>数据文件夹没有封存。</source>
        <translation>The data folder is not sealed.</translation>
    </message>
    <message>
        <source>解除封存后，帐号重新以旧的、较弱的格式保存：拿到数据文件夹的人不用密码就能看到分组和帐号的名称，其余内容也只有简单的加密。<byte value="xd"/>
<byte value="xd"/>
是否解除封存？</source>
        <translation>Once unsealed, the accounts are stored in the old, weaker format again: anyone who gets the data folder can read the names of the groups and accounts without the password, and the rest is only lightly enciphered.<byte value="xd"/>
<byte value="xd"/>
Unseal the data folder?</translation>
    </message>
    <message>
        <source>请输入主密码，以解除封存。</source>
        <translation>Enter the master password to unseal the data folder.</translation>
    </message>
    <message>
        <source>密码错误，数据文件夹仍然封存。</source>
        <translation>Wrong password; the data folder stays sealed.</translation>
    </message>
    <message>
        <source>数据文件夹仍然封存</source>
        <translation>The data folder stays sealed</translation>
    </message>
    <message>
        <source>已解除封存：数据文件夹恢复为旧的格式。</source>
        <translation>The data folder is unsealed and back in the old format.</translation>
    </message>
</context>
<context>
    <name>SearchPanel</name>
    <message>
        <source>查找名称、帐号、邮箱、补充信息</source>
        <translation>Find in names, logins, e-mails, notes</translation>
    </message>
    <message>
        <source>在所有分组中查找帐号：回车选中，Esc 关闭</source>
        <translation>Find accounts in every group: Enter selects, Esc closes</translation>
    </message>
    <message>
        <source>没有找到匹配的帐号</source>
        <translation>No account matches</translation>
    </message>
    <message>
        <source>共找到 %1 个帐号，只列出前 %2 个</source>
        <translation>Accounts found: %1, the first %2 listed</translation>
    </message>
    <message>
        <source>无法读取文件 %1：%2</source>
        <translation>Cannot read the file %1: %2</translation>
    </message>
</context>
<context>
    <name>SecretClipboard</name>
    <message>
        <source>帐号</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>%1已复制</source>
        <translation>%1 copied</translation>
    </message>
    <message>
        <source>%1已复制，%2 秒后从剪贴板清除</source>
        <translation>%1 copied; cleared from the clipboard in %2 s</translation>
    </message>
    <message>
        <source>邮箱</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>补充信息</source>
        <translation>Notes</translation>
    </message>
</context>
<context>
    <name>SleepWatch</name>
    <message>
        <source>休眠前锁定</source>
        <translation>Locking before the machine sleeps</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>密码验证</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>请输入密码。<byte value="xd"/>
<byte value="xd"/>
如果不输入并关闭此对话框，程序将会结束。</source>
        <translation>Please enter the password.<byte value="xd"/>
<byte value="xd"/>
If you close this box without entering it, the program ends.</translation>
    </message>
    <message>
        <source>Quorvel已经在运行，同一份数据不能同时由两个Quorvel打开。</source>
        <translation>Quorvel is already running; the same data cannot be open in two Quorvels at once.</translation>
    </message>
    <message>
        <source>数据文件夹所在的文件系统（例如 FAT、exFAT 格式的U盘）不记录文件的所有者和权限，无法确认别人没有改动过其中的文件。</source>
        <translation>The data folder lies on a file system (such as a FAT or exFAT USB stick) that keeps no owners or permissions of files: nobody can tell whether someone else changed its files.</translation>
    </message>
    <message>
        <source>Quorvel正以 root 身份运行，而主文件夹（HOME）属于用户 %1：在那里写入的文件将属于 root。</source>
        <translation>Quorvel is running as root while the home folder (HOME) belongs to the user %1: files written there will belong to root.</translation>
    </message>
    <message>
        <source>看样子，您是首次运行Quorvel。<byte value="xd"/>
Quorvel还没有设置密码。设置密码可以提高您的安全性，防止储存于Quorvel的数据被偷窥。<byte value="xd"/>
<byte value="xd"/>
是否设置密码？</source>
        <translation>It looks like you are running Quorvel for the first time.<byte value="xd"/>
Quorvel has no password yet. A password keeps the data stored in Quorvel from prying eyes.<byte value="xd"/>
<byte value="xd"/>
Set a password now?</translation>
    </message>
    <message>
        <source>首次运行</source>
        <translation>First Run</translation>
    </message>
    <message>
        <source>%1<byte value="xd"/>
<byte value="xd"/>
程序将会结束。</source>
        <translation>%1<byte value="xd"/>
<byte value="xd"/>
The program ends.</translation>
    </message>
</context>
</TS>
