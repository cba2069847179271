-- A session's receipts are looked up whenever it starts or its station connects or reloads, and an
-- account's whenever it asks for its statement: without these every lookup reads every receipt
-- ever written.
CREATE INDEX ReceiptsBySession ON Receipts (SessionID);
CREATE INDEX ReceiptsByAccount ON Receipts (AccountID, AccountType);
