<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English of the modules' source texts that are not English (the record
     tree view's two questions), for every locale without a translation of
     its own. Every other text is English as it stands. -->
<TS version="2.1" language="en">
<context>
    <name>RecordTree</name>
    <message>
        <source>Не могу найти родителя (%1=%2). Нарушена структура таблицы.</source>
        <translation>Cannot find the parent (%1=%2). The structure of the table is broken.</translation>
    </message>
    <message>
        <source>Переместить элемент %1 в элемент %2?</source>
        <translation>Move the item %1 into the item %2?</translation>
    </message>
</context>
</TS>
