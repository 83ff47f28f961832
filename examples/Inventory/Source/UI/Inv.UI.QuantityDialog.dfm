object QuantityDialog: TQuantityDialog
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Quantity'
  ClientHeight = 137
  ClientWidth = 313
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = 'Segoe UI'
  Font.Style = []
  Position = poOwnerFormCenter
  OnShow = FormShow
  TextHeight = 15
  object lblQuantity: TLabel
    Left = 16
    Top = 19
    Width = 49
    Height = 15
    Caption = '&Quantity:'
    FocusControl = edtQuantity
  end
  object lblNote: TLabel
    Left = 16
    Top = 56
    Width = 29
    Height = 15
    Caption = '&Note:'
    FocusControl = edtNote
  end
  object edtQuantity: TEdit
    Left = 88
    Top = 16
    Width = 81
    Height = 23
    NumbersOnly = True
    TabOrder = 0
    Text = '1'
  end
  object udQuantity: TUpDown
    Left = 169
    Top = 16
    Width = 16
    Height = 23
    Associate = edtQuantity
    Max = 9999
    Position = 1
    TabOrder = 1
    Thousands = False
  end
  object edtNote: TEdit
    Left = 88
    Top = 53
    Width = 209
    Height = 23
    MaxLength = 200
    TabOrder = 2
  end
  object btnOK: TButton
    Left = 141
    Top = 96
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 3
    OnClick = btnOKClick
  end
  object btnCancel: TButton
    Left = 222
    Top = 96
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 4
  end
end
