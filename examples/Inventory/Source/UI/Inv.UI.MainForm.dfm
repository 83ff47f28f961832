object MainForm: TMainForm
  Left = 0
  Top = 0
  Caption = 'Inventory'
  ClientHeight = 520
  ClientWidth = 820
  Color = clBtnFace
  Constraints.MinHeight = 360
  Constraints.MinWidth = 640
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = 'Segoe UI'
  Font.Style = []
  Position = poScreenCenter
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  TextHeight = 15
  object pnlFilter: TPanel
    Left = 0
    Top = 0
    Width = 820
    Height = 41
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object lblSearch: TLabel
      Left = 8
      Top = 12
      Width = 38
      Height = 15
      Caption = '&Search:'
      FocusControl = edtSearch
    end
    object lblCategory: TLabel
      Left = 264
      Top = 12
      Width = 51
      Height = 15
      Caption = '&Category:'
      FocusControl = cbxCategory
    end
    object edtSearch: TEdit
      Left = 56
      Top = 9
      Width = 193
      Height = 23
      Hint = 'Part of the name or the SKU'
      ParentShowHint = False
      ShowHint = True
      TabOrder = 0
      TextHint = 'Name or SKU'
      OnChange = FilterChange
    end
    object cbxCategory: TComboBox
      Left = 324
      Top = 9
      Width = 161
      Height = 23
      Style = csDropDownList
      TabOrder = 1
      OnChange = FilterChange
    end
    object chkLowStockOnly: TCheckBox
      Left = 504
      Top = 11
      Width = 153
      Height = 17
      Caption = '&Low stock only'
      TabOrder = 2
      OnClick = FilterChange
    end
  end
  object lvStock: TListView
    Left = 0
    Top = 41
    Width = 820
    Height = 415
    Align = alClient
    Columns = <
      item
        Caption = 'SKU'
        Width = 90
      end
      item
        Caption = 'Name'
        Width = 260
      end
      item
        Alignment = taRightJustify
        Caption = 'Quantity'
        Width = 80
      end
      item
        Alignment = taRightJustify
        Caption = 'Unit price'
        Width = 110
      end
      item
        Alignment = taRightJustify
        Caption = 'Value'
        Width = 120
      end>
    HideSelection = False
    ReadOnly = True
    RowSelect = True
    TabOrder = 1
    ViewStyle = vsReport
    OnDblClick = lvStockDblClick
  end
  object pnlButtons: TPanel
    Left = 0
    Top = 456
    Width = 820
    Height = 45
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 2
    DesignSize = (
      820
      45)
    object btnReceive: TButton
      Left = 8
      Top = 10
      Width = 97
      Height = 25
      Action = actReceive
      TabOrder = 0
    end
    object btnIssue: TButton
      Left = 111
      Top = 10
      Width = 97
      Height = 25
      Action = actIssue
      TabOrder = 1
    end
    object btnAdjust: TButton
      Left = 214
      Top = 10
      Width = 97
      Height = 25
      Action = actAdjust
      TabOrder = 2
    end
    object btnClose: TButton
      Left = 715
      Top = 10
      Width = 97
      Height = 25
      Anchors = [akTop, akRight]
      Cancel = True
      Caption = 'Close'
      TabOrder = 3
      OnClick = btnCloseClick
    end
  end
  object sbStatus: TStatusBar
    Left = 0
    Top = 501
    Width = 820
    Height = 19
    Panels = <
      item
        Width = 90
      end
      item
        Width = 380
      end
      item
        Width = 50
      end>
  end
  object alMain: TActionList
    Left = 728
    Top = 96
    object actReceive: TAction
      Caption = '&Receive...'
      Hint = 'Book goods received for the selected product'
      ShortCut = 16466
      OnExecute = actReceiveExecute
      OnUpdate = actStockUpdate
    end
    object actIssue: TAction
      Caption = '&Issue...'
      Hint = 'Book goods issued from stock'
      ShortCut = 16457
      OnExecute = actIssueExecute
      OnUpdate = actStockUpdate
    end
    object actAdjust: TAction
      Caption = '&Adjust...'
      Hint = 'Correct the quantity after a stock count'
      OnExecute = actAdjustExecute
      OnUpdate = actStockUpdate
    end
  end
end
